// The looks of the animators' states: the game's table of poses (engine::GameFrontEnd), each
// with its picture suffix and rank and the lean, tint and word it falls back to.
#include "view/poses.h"

#include <vector>

#include "engine/animator.h"
#include "engine/front_end_hints.h"

namespace view {
PoseEffect PoseFor(std::string_view parameter) {
    for (const engine::PoseHint& pose : engine::GameFrontEnd().poses)
        if (parameter == pose.parameter)
            return {pose.tiltDegrees, pose.tint, pose.badge, pose.suffix, pose.rank, pose.sticky};
    return {0, {1, 1, 1, 1}, std::string(parameter), "", 0, false};
}

PoseLook LookOf(const engine::Animator& animator, const std::string& rest, std::string_view sticky,
                std::string_view pulse, const HasPictureFn& hasPicture) {
    // The states in force: the bools that are on, the bouncing trigger, the held direction.
    std::vector<PoseEffect> states;
    for (const auto& p : animator.parameters())
        if (p.type == engine::AnimatorParameterType::Bool && p.value) states.push_back(PoseFor(p.name));
    if (!pulse.empty()) {
        PoseEffect e = PoseFor(pulse);
        // A fidget only bounces; its word, if any, is the renderer's own short bubble.
        if (!e.sticky && !e.suffix.empty()) {
            e.badge.clear();
            e.tiltDegrees = 0;
            e.tint = {1, 1, 1, 1};
            states.push_back(std::move(e));
        }
    }
    if (!sticky.empty()) states.push_back(PoseFor(sticky));

    PoseLook look{rest, 0, {1, 1, 1, 1}, {}};
    int best = -1;
    for (const PoseEffect& s : states)
        if (!s.suffix.empty() && s.rank > best && hasPicture(rest + "_" + s.suffix)) {
            best = s.rank;
            look.sprite = rest + "_" + s.suffix;
        }
    int words = 0;
    for (const PoseEffect& s : states) {
        // Drawn by a picture (its own or a stronger one's): nothing else to say.
        if (!s.suffix.empty() && (s.rank <= best || hasPicture(rest + "_" + s.suffix))) continue;
        if (s.sticky && best >= 0) continue;
        look.tiltDegrees += s.tiltDegrees;
        look.tint = {look.tint.r * s.tint.r, look.tint.g * s.tint.g, look.tint.b * s.tint.b, 1};
        if (!s.badge.empty() && words < 3) {
            look.badge += (words ? " \xC2\xB7 " : "") + s.badge;
            ++words;
        }
    }
    return look;
}

bool IsFadeAnimator(const engine::Animator& animator) {
    const engine::FrontEndHints& hints = engine::GameFrontEnd();
    if (hints.curtainCover.empty() || hints.curtainUncover.empty()) return false;
    bool cover = false, uncover = false;
    for (const auto& p : animator.parameters()) {
        if (p.type != engine::AnimatorParameterType::Trigger) continue;
        cover = cover || p.name == hints.curtainCover;
        uncover = uncover || p.name == hints.curtainUncover;
    }
    return cover && uncover;
}

} // namespace view
