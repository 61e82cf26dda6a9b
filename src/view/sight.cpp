// What a player sees of a frame beyond its words and controls: the people whole and apart,
// the meters by their owners and up only while they tell something, the verdict clear of the panel, the words inside their cards, and
// no picture cut off by a straight edge.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/animator.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "view/layout.h"

namespace view {

namespace {

float OverlapArea(const Box& a, const Box& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

bool Overlap(const Box& a, const Box& b) {
    constexpr float kTouch = 3;
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > kTouch && h > kTouch;
}

// The head of a figure's picture: the top of it, its middle part across. Every character's
// picture is drawn upright with its head at the top.
Box Face(const Box& figure) {
    return {figure.x + figure.w * 0.2f, figure.y, figure.w * 0.6f, figure.h * 0.3f};
}

// Two pictures of one group (a couple on a lounger) are one figure to the eye.
bool OneGroup(const Placed& a, const Placed& b) {
    return a.object->parent() == b.object->parent() || IsWithin(a.object, b.object) || IsWithin(b.object, a.object);
}

bool Shown(const Placed& p) { return p.alpha >= 0.25f; }

// Under a screen that all but hides the game (an advert), nothing of the play is to be seen:
// the first box that may be.
size_t FirstSeen(const std::vector<Placed>& placed) {
    size_t first = 0;
    for (size_t i = 0; i < placed.size(); ++i)
        if (placed[i].kind == Placed::Kind::Dim && placed[i].alpha >= 0.5f && !placed[i].world) first = i;
    return first;
}

} // namespace

std::vector<std::string> SightFaults(const std::vector<Placed>& placed, CanvasShape canvas, bool standing) {
    std::vector<const Placed*> figures, meters, bubbles, cards, texts;
    const size_t first = FirstSeen(placed);
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        if (!Shown(p) || (i < first && p.world)) continue;
        // A character's picture: animated, in the world, upright (not a kitchen's swinging door),
        // with its face at the top.
        if (p.world && !p.scenery && p.kind == Placed::Kind::Picture && p.box.w <= 1.3f * p.box.h &&
            p.object->GetComponent<engine::Animator>())
            figures.push_back(&p);
        if (p.kind == Placed::Kind::Meter && p.world) meters.push_back(&p);
        if (p.kind == Placed::Kind::Picture && p.world && p.object->GetComponent<engine::Text>()) bubbles.push_back(&p);
        if ((p.kind == Placed::Kind::Picture || p.kind == Placed::Kind::Control) && !p.world && !p.scenery) cards.push_back(&p);
        if (p.kind == Placed::Kind::Text && !p.world) texts.push_back(&p);
    }
    std::vector<std::string> faults;
    // Two heads together read as one figure's second head; a face under a figure in front of
    // it is lost. Where everyone stands still, any head on another figure (a face on a dress)
    // reads as part of it; one walking past behind a row is seen to pass.
    for (const Placed* a : figures)
        for (const Placed* b : figures) {
            if (a == b || OneGroup(*a, *b)) continue;
            const Box face = Face(a->box);
            const float limit = 0.15f * face.w * face.h;
            if (OverlapArea(face, Face(b->box)) > limit && a < b)
                faults.push_back("two faces together: " + Describe(*a) + " and " + Describe(*b));
            else if (OverlapArea(face, b->box) > limit && (standing || b > a))
                faults.push_back("a face on another figure: " + Describe(*a) + " on " + Describe(*b));
        }
    for (size_t i = 0; i < meters.size(); ++i) {
        const Placed& m = *meters[i];
        if (m.box.x < -1 || m.box.y < -1 || m.box.x + m.box.w > canvas.width + 1 || m.box.y + m.box.h > canvas.height + 1)
            faults.push_back("a meter cut by the screen's edge: " + Describe(m));
        for (size_t j = i + 1; j < meters.size(); ++j)
            if (Overlap(m.box, meters[j]->box)) faults.push_back("meters overlap: " + Describe(m) + " and " + Describe(*meters[j]));
        const Placed* owner = nullptr;
        for (const Placed* f : figures) {
            if (OverlapArea(m.box, Face(f->box)) > 0) faults.push_back("a meter over a face: " + Describe(m) + " on " + Describe(*f));
            if (m.object->parent() && IsWithin(f->object, m.object->parent())) owner = f;
        }
        // By its owner's head: over it, not further up than half a head, and not beside it.
        if (owner) {
            const Box& o = owner->box;
            const float centre = m.box.x + m.box.w / 2;
            const float gap = o.y - (m.box.y + m.box.h);
            if (centre < o.x || centre > o.x + o.w || gap > 0.25f * o.h || m.box.y > o.y + 0.3f * o.h)
                faults.push_back("a meter away from its owner's head: " + Describe(m) + " of " + Describe(*owner));
        }
    }
    // The verdict is the point of a bust: no panel over any of it.
    for (const Placed* b : bubbles)
        for (const Placed* c : cards)
            if (Overlap(b->box, c->box)) faults.push_back("a word bubble under a panel: " + Describe(*b) + " under " + Describe(*c));
    // A word written on a card keeps clear of the card's frame.
    for (const Placed* t : texts) {
        const engine::GameObject* parent = t->object->parent();
        for (const Placed* c : cards) {
            if (c->object != parent || c->box.w < 2 * t->box.h) continue;  // a button's own label: the button's look
            if (c->kind == Placed::Kind::Control) continue;
            const float frame = 0.07f * std::min(c->box.w, c->box.h);
            const Box inner{c->box.x + frame, c->box.y + frame, c->box.w - 2 * frame, c->box.h - 2 * frame};
            if (t->box.x < inner.x || t->box.y < inner.y || t->box.x + t->box.w > inner.x + inner.w ||
                t->box.y + t->box.h > inner.y + inner.h)
                faults.push_back("a text on its card's frame: " + Describe(*t) + " on " + Describe(*c));
        }
    }
    return faults;
}

std::vector<std::string> IdleMeterFaults(const std::vector<Placed>& placed,
                                         const std::vector<const engine::GameObject*>& watched) {
    std::vector<std::string> faults;
    const size_t first = FirstSeen(placed);
    for (size_t i = first; i < placed.size(); ++i) {
        const Placed& m = placed[i];
        if (m.kind != Placed::Kind::Meter || !m.world || !Shown(m)) continue;
        const auto* slider = m.object->GetComponent<engine::Slider>();
        const bool empty = slider && slider->value() <= slider->minValue;
        if (empty && std::find(watched.begin(), watched.end(), m.object) == watched.end())
            faults.push_back("an empty meter shown while its owner does not watch the player: " + Describe(m));
    }
    return faults;
}

namespace {

int Difference(uint32_t a, uint32_t b) {
    int d = 0;
    for (int k = 8; k < 32; k += 8)
        d = std::max(d, std::abs(static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF)));
    return d;
}

bool Dark(uint32_t c) {  // the art's outline, which ends a shape on purpose
    const int r = (c >> 24) & 0xFF, g = (c >> 16) & 0xFF, b = (c >> 8) & 0xFF;
    return r + g + b < 3 * 90;
}

} // namespace

std::vector<std::string> CutFaults(const std::vector<Placed>& placed, CanvasShape canvas, const FramePixels& frame) {
    std::vector<std::string> faults;
    if (frame.width <= 0 || frame.height <= 0 || frame.rgba.size() < static_cast<size_t>(frame.width) * frame.height) return faults;
    const float scale = static_cast<float>(frame.width) / static_cast<float>(canvas.width);
    const auto at = [&](int x, int y) { return frame.rgba[static_cast<size_t>(y) * frame.width + x]; };
    // A cut is a long run along the edge where the two sides differ sharply and the inside is
    // no outline: longer than a toy's edge under something, shorter than any drawn straight line.
    const int minRun = std::max(4, static_cast<int>(std::lround(40 * scale)));
    constexpr int kStep = 2;  // pixels either side of the edge looked at
    constexpr int kSharp = 70;
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        if (!p.world || p.alpha < 0.9f || p.kind != Placed::Kind::Picture) continue;
        // A word bubble goes wherever its speaker is: its edges fall on whatever lies there.
        if (p.object->GetComponent<engine::Text>()) continue;
        // Where a later picture may lie over the edge (a table over a diner's, the score's card
        // over a head in the cubicles), the edge is not seen: what is seen there is its own edge.
        const auto covered = [&](float x, float y) {
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const Placed& q = placed[j];
                const Box& b = q.box;
                const bool over = q.world ? !q.scenery && q.kind == Placed::Kind::Picture
                                          : (q.kind == Placed::Kind::Picture || q.kind == Placed::Kind::Control) && q.alpha >= 0.9f;
                if (over && x >= b.x * scale && x <= (b.x + b.w) * scale && y >= b.y * scale && y <= (b.y + b.h) * scale)
                    return true;
            }
            return false;
        };
        const float x0 = p.box.x * scale, y0 = p.box.y * scale, x1 = (p.box.x + p.box.w) * scale, y1 = (p.box.y + p.box.h) * scale;
        struct Edge {
            bool across;  // a row (top, bottom) or a column (left, right)
            float at;
            int inward;
            const char* name;
        };
        for (const Edge& e : {Edge{true, y0, +1, "top"}, Edge{true, y1, -1, "bottom"}, Edge{false, x0, +1, "left"},
                              Edge{false, x1, -1, "right"}}) {
            const int line = static_cast<int>(std::lround(e.at));
            const int limit = e.across ? frame.height : frame.width;
            if (line - kStep - 1 < 0 || line + kStep + 1 >= limit) continue;  // at the screen's edge: no cut to see
            const int from = std::max(0, static_cast<int>(std::ceil(e.across ? x0 : y0)) + kStep);
            const int to = std::min(e.across ? frame.width : frame.height, static_cast<int>(std::floor(e.across ? x1 : y1)) - kStep);
            int run = 0, longest = 0, where = 0;
            for (int s = from; s < to; ++s) {
                const int in = line + e.inward * kStep - (e.inward < 0 ? 1 : 0), out = line - e.inward * (kStep + 1);
                const uint32_t inside = e.across ? at(s, in) : at(in, s);
                const uint32_t outside = e.across ? at(s, out) : at(out, s);
                const bool cut = Difference(inside, outside) > kSharp && !Dark(inside) && !Dark(outside) &&
                                 !(e.across ? covered(static_cast<float>(s), static_cast<float>(line))
                                            : covered(static_cast<float>(line), static_cast<float>(s)));
                run = cut ? run + 1 : 0;
                if (run > longest) longest = run, where = s;
            }
            if (longest >= minRun) {
                char said[96];
                std::snprintf(said, sizeof said, " (%s edge, %.0f canvas pixels long near %.0f)", e.name, longest / scale,
                              (where - longest / 2) / scale);
                faults.push_back("a straight cut in the picture: " + Describe(p) + said);
            }
        }
    }
    return faults;
}

std::vector<std::string> BareEdgeFaults(const FramePixels& frame) {
    std::vector<std::string> faults;
    if (frame.width <= 0 || frame.height <= 0 || frame.rgba.size() < static_cast<size_t>(frame.width) * frame.height) return faults;
    const auto at = [&](int x, int y) { return frame.rgba[static_cast<size_t>(y) * frame.width + x]; };
    constexpr int kFlat = 6;  // a flat fill's pixels, give or take rounding
    // How many lines in from an edge the frame is one colour, each line wholly.
    const auto flatDepth = [&](bool columns, bool fromEnd) {
        const int lines = columns ? frame.width : frame.height, along = columns ? frame.height : frame.width;
        const auto pixel = [&](int line, int s) {
            const int l = fromEnd ? lines - 1 - line : line;
            return columns ? at(l, s) : at(s, l);
        };
        const uint32_t colour = pixel(0, 0);
        for (int line = 0; line < lines / 2; ++line)
            for (int s = 0; s < along; ++s)
                if (Difference(pixel(line, s), colour) > kFlat) return line;
        return lines / 2;
    };
    struct Side {
        bool columns, fromEnd;
        const char* name;
    };
    // Only the long sides: along the top and the bottom a sky or a floor may well be one colour.
    for (const Side& side : {Side{true, false, "left"}, Side{true, true, "right"}}) {
        const int depth = flatDepth(side.columns, side.fromEnd);
        const int lines = side.columns ? frame.width : frame.height;
        if (depth * 25 >= lines) {
            char said[96];
            std::snprintf(said, sizeof said, "a bare strip along the screen's %s side, %d of its %d pixels deep", side.name, depth, lines);
            faults.emplace_back(said);
        }
    }
    return faults;
}

} // namespace view
