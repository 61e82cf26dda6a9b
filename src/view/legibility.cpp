// Whether the HUD's words read against their backdrop, from the frame's pixels.
#include "view/legibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "engine/ui.h"

namespace view {

namespace {

int Channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// The relative luminance of an sRGB colour (0xRRGGBB), 0 to 1.
float Luminance(uint32_t rgb) {
    const auto linear = [](int c) {
        const float v = static_cast<float>(c) / 255.0f;
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(Channel(rgb, 16)) + 0.7152f * linear(Channel(rgb, 8)) + 0.0722f * linear(Channel(rgb, 0));
}

float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

int Difference(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d = std::max(d, std::abs(Channel(a, shift) - Channel(b, shift)));
    return d;
}

} // namespace

Backdrop BackdropOf(const FramePixels& frame, CanvasShape canvas, const Box& box, uint32_t colour, float alpha) {
    Backdrop seen;
    if (frame.width <= 0 || frame.height <= 0 || frame.rgba.size() < static_cast<size_t>(frame.width) * frame.height) return seen;
    const float scale = static_cast<float>(frame.width) / static_cast<float>(canvas.width);
    const auto rgb = [&](int x, int y) { return frame.rgba[static_cast<size_t>(y) * frame.width + x] >> 8; };
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x * scale)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y * scale)));
    const int x1 = std::min(frame.width, static_cast<int>(std::ceil((box.x + box.w) * scale)));
    const int y1 = std::min(frame.height, static_cast<int>(std::ceil((box.y + box.h) * scale)));
    // The letters: their fill is one flat colour, their own or (fading) part backdrop: the
    // commonest colour of the box near theirs, and the pixels of that colour.
    const int near = 48 + static_cast<int>(160 * (1 - std::clamp(alpha, 0.0f, 1.0f)));
    std::unordered_map<uint32_t, int> counts;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Difference(rgb(x, y), colour) <= near) ++counts[rgb(x, y)];
    uint32_t fill = colour;
    int most = 0;
    for (const auto& [c, n] : counts)
        if (n > most || (n == most && c < fill)) fill = c, most = n;
    std::vector<int> xs, ys;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Difference(rgb(x, y), fill) <= 24) xs.push_back(x), ys.push_back(y);
    if (xs.size() < 30) return seen;
    const auto percentile = [](std::vector<int>& v, double q) {
        const auto k = v.begin() + static_cast<long>(q * static_cast<double>(v.size() - 1));
        std::nth_element(v.begin(), k, v.end());
        return *k;
    };
    const int inkX0 = percentile(xs, 0.01), inkX1 = percentile(xs, 0.99);
    const int inkY0 = percentile(ys, 0.01), inkY1 = percentile(ys, 0.99);
    // Past the letters' soft edge and a light text's dark rim, a band a quarter of their height.
    const int height = inkY1 - inkY0 + 1;
    const int fringe = 2 + static_cast<int>(std::lround(0.1 * height));
    const int band = std::max(2, static_cast<int>(std::lround(0.25 * height)));
    const int in0 = inkX0 - fringe, in1 = inkX1 + fringe, up0 = inkY0 - fringe, up1 = inkY1 + fringe;
    const float letters = Luminance(fill);
    std::vector<float> contrasts;
    int same = 0;
    for (int y = std::max(0, up0 - band); y <= std::min(frame.height - 1, up1 + band); ++y)
        for (int x = std::max(0, in0 - band); x <= std::min(frame.width - 1, in1 + band); ++x) {
            if (x >= in0 && x <= in1 && y >= up0 && y <= up1) continue;
            const float c = Contrast(Luminance(rgb(x, y)), letters);
            contrasts.push_back(c);
            same += c < 2 ? 1 : 0;
        }
    if (contrasts.empty()) return seen;
    std::nth_element(contrasts.begin(), contrasts.begin() + static_cast<long>(contrasts.size() / 2), contrasts.end());
    seen.pixels = static_cast<int>(contrasts.size());
    seen.medianContrast = contrasts[contrasts.size() / 2];
    seen.sameShare = static_cast<float>(same) / static_cast<float>(contrasts.size());
    return seen;
}

std::vector<std::string> LegibilityFaults(const std::vector<Placed>& placed, CanvasShape canvas, const FramePixels& frame) {
    size_t first = 0;  // what the topmost dim covers is put away
    for (size_t i = 0; i < placed.size(); ++i)
        if (placed[i].kind == Placed::Kind::Dim && placed[i].alpha >= 0.3f) first = i + 1;
    std::vector<std::string> faults;
    for (size_t i = first; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        if (p.kind != Placed::Kind::Text || p.world || p.alpha < 0.5f) continue;
        const auto* text = p.object->GetComponent<engine::Text>();
        if (!text) continue;
        const auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        const uint32_t colour = byte(text->color.r) << 16 | byte(text->color.g) << 8 | byte(text->color.b);
        const Backdrop seen = BackdropOf(frame, canvas, p.box, colour, p.alpha);
        if (seen.pixels == 0) continue;
        // Written on a card (a plate, a button, a panel, a page drawn before it round it): the
        // card's frame near its words is the card's look. Without one, the scene behind is the
        // backdrop, and it must be calm.
        bool onCard = false;
        for (size_t j = 0; j < i && !onCard; ++j) {
            const Placed& c = placed[j];
            const Box& b = c.box;
            onCard = !c.world && c.alpha >= 0.5f && c.kind != Placed::Kind::Text && c.kind != Placed::Kind::Meter &&
                     p.box.x >= b.x - 1 && p.box.y >= b.y - 1 && p.box.x + p.box.w <= b.x + b.w + 1 &&
                     p.box.y + p.box.h <= b.y + b.h + 1;
        }
        char said[128];
        if (seen.medianContrast < 3) {
            std::snprintf(said, sizeof said, " (contrast %.1f:1)", seen.medianContrast);
            faults.push_back("a text in low contrast with what is behind it: " + Describe(p) + said);
        } else if (!onCard && seen.sameShare > 0.04f) {
            std::snprintf(said, sizeof said, " (%.0f %% round its letters as dark or as light as they are)", 100 * seen.sameShare);
            faults.push_back("a text on a busy backdrop: " + Describe(p) + said);
        }
    }
    return faults;
}

} // namespace view
