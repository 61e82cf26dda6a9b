// The layout check's rules, on a frame's boxes.
#include "view/layout.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui.h"

namespace view {

namespace {

bool Related(const Placed& a, const Placed& b) { return IsWithin(a.object, b.object) || IsWithin(b.object, a.object); }

bool Overlap(const Box& a, const Box& b) {
    constexpr float kTouch = 3;  // pixels of anti-aliased edge that may meet
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > kTouch && h > kTouch;
}

bool Inside(const Box& a, const Box& b) {
    return a.x >= b.x - 1 && a.y >= b.y - 1 && a.x + a.w <= b.x + b.w + 1 && a.y + a.h <= b.y + b.h + 1;
}

} // namespace

bool IsWithin(const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (const engine::GameObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

std::string Describe(const Placed& p) {
    std::string name = p.object->name;
    if (const engine::GameObject* up = p.object->parent()) name = up->name + "/" + name;
    if (const auto* text = p.object->GetComponent<engine::Text>(); text && p.kind == Placed::Kind::Text)
        name += " \"" + text->text.substr(0, 30) + "\"";
    char box[96];
    std::snprintf(box, sizeof box, " [%.0f,%.0f %.0fx%.0f]", p.box.x, p.box.y, p.box.w, p.box.h);
    return name + box;
}

std::vector<std::string> LayoutFaults(const std::vector<Placed>& placed, CanvasShape canvas) {
    size_t first = 0;  // what the topmost dim covers is put away
    for (size_t i = 0; i < placed.size(); ++i)
        if (placed[i].kind == Placed::Kind::Dim && placed[i].alpha >= 0.3f) first = i + 1;
    // A cut shows through a dim too (a verdict bubble behind the end panel): all are looked at.
    std::vector<const Placed*> shown, seen;
    for (size_t i = 0; i < placed.size(); ++i)
        if (placed[i].alpha >= 0.25f && !placed[i].scenery && placed[i].kind != Placed::Kind::Dim) {
            shown.push_back(&placed[i]);
            if (i >= first) seen.push_back(&placed[i]);
        }

    auto wordy = [](const Placed& p) {
        // A text, or a world picture that carries one (a word bubble).
        return p.kind == Placed::Kind::Text ||
               (p.kind == Placed::Kind::Picture && p.world && p.object->GetComponent<engine::Text>());
    };
    std::vector<std::string> faults;
    for (const Placed* p : shown) {
        // What the world holds wholly beyond the view (a bird waiting off screen) is not cut:
        // it is not seen.
        const bool beyond = p->world && (p->box.x + p->box.w <= 0 || p->box.y + p->box.h <= 0 ||
                                         p->box.x >= canvas.width || p->box.y >= canvas.height);
        const bool checked = (p->kind != Placed::Kind::Picture || !p->world || wordy(*p)) && !beyond;
        constexpr float kSlack = 1;
        if (checked && (p->box.x < -kSlack || p->box.y < -kSlack || p->box.x + p->box.w > canvas.width + kSlack ||
                        p->box.y + p->box.h > canvas.height + kSlack))
            faults.push_back("cut by the screen's edge: " + Describe(*p));
    }
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j) {
            const Placed& a = *seen[i];
            const Placed& b = *seen[j];
            const bool aControl = a.kind == Placed::Kind::Control, bControl = b.kind == Placed::Kind::Control;
            const bool aWord = wordy(a), bWord = wordy(b);
            const bool aBanner = a.kind == Placed::Kind::Picture && !a.world;
            const bool bBanner = b.kind == Placed::Kind::Picture && !b.world;
            // Words and controls among themselves, words on an overlay picture not their own, and
            // a picture over a control (a critter walking across a button hides what it says).
            const bool matters = ((aControl || aWord) && (bControl || bWord)) || (aWord && bBanner) || (bWord && aBanner) ||
                                 (aControl && bBanner);
            if (!matters || Related(a, b) || !Overlap(a.box, b.box)) continue;
            // A word on the card or window it is written on (a picture beside it in its group)
            // is at home there; a word wholly under a later picture (a page over a panel) is put away.
            if ((aWord && bBanner) || (bWord && aBanner)) {
                const Placed& word = aWord ? a : b;
                const Placed& card = aWord ? b : a;
                const bool cardLater = &card > &word;
                if (Inside(word.box, card.box) && (cardLater || IsWithin(word.object, card.object->parent()))) continue;
            }
            // A control wholly under a later picture (a rules page over the pause panel) is put away.
            if (aControl && bBanner && !bWord && Inside(a.box, b.box)) continue;
            // Two words of one bubble, a word bubble's own text.
            if (a.object->parent() == b.object->parent() && a.world && b.world) continue;
            faults.push_back("overlap: " + Describe(a) + " and " + Describe(b));
        }
    return faults;
}

std::vector<std::string> SizeFaults(const std::vector<Placed>& placed, const std::vector<PointerTargets::Target>& targets,
                                    const std::function<bool(const engine::GameObject&)>& isMain, const Minimums& least) {
    size_t top = 0;  // the topmost dim: a page over the screen may carry words of its own
    for (size_t i = 0; i < placed.size(); ++i)
        if (placed[i].kind == Placed::Kind::Dim && placed[i].alpha >= 0.3f) top = i;
    const float k = least.cssPerCanvas;
    char line[160];
    std::vector<std::string> faults;
    for (size_t i = top; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        if (p.alpha < 0.25f) continue;
        if (p.kind == Placed::Kind::Control) {
            // The touch target: what the pointer presses for the control, a margin round its
            // picture included.
            float x0 = p.box.x, y0 = p.box.y, x1 = p.box.x + p.box.w, y1 = p.box.y + p.box.h;
            bool found = false;
            for (const PointerTargets::Target& t : targets) {
                const engine::GameObject* o = t.object.Get();
                if (!o || !IsWithin(o, p.object)) continue;
                const Affine toScreen = t.fromScreen.Inverse();
                for (const float sx : {-1.0f, 1.0f})
                    for (const float sy : {-1.0f, 1.0f}) {
                        const engine::Vector2 c = toScreen.Apply({sx * t.halfWidth, sy * t.halfHeight});
                        if (!found) x0 = x1 = c.x, y0 = y1 = c.y;
                        found = true;
                        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
                    }
            }
            const float need = isMain && isMain(*p.object) ? least.mainControl : least.control;
            const float w = (x1 - x0) * k, h = (y1 - y0) * k;
            if (w + 0.05f < need || h + 0.05f < need) {
                std::snprintf(line, sizeof line, "a touch target of %.1f x %.1f CSS px, under %.0f: ", w, h, need);
                faults.push_back(line + Describe(p));
            }
        }
        const bool words = p.kind == Placed::Kind::Text || (p.kind == Placed::Kind::Picture && !p.world) ||
                           p.kind == Placed::Kind::Dim || p.kind == Placed::Kind::Control;
        if (!words || p.letters <= 0) continue;
        if (p.letters * k + 0.05f < least.letters) {
            std::snprintf(line, sizeof line, "letters of %.1f CSS px, under %.0f: ", p.letters * k, least.letters);
            faults.push_back(line + Describe(p));
        }
        if (p.pitch > 0 && p.pitch * k + 0.05f < least.pitch) {
            std::snprintf(line, sizeof line, "lines %.1f CSS px apart, under %.0f: ", p.pitch * k, least.pitch);
            faults.push_back(line + Describe(p));
        }
    }
    return faults;
}

} // namespace view
