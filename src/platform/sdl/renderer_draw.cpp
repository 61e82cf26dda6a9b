// Drawing one thing of the walk as calls in the frame's draw list, with its bounds for the
// word bubble over it. Upright pictures and shapes land on whole pixels.
#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "engine/front_end_hints.h"
#include "platform/sdl/renderer_parts.h"

namespace sdl {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace render;

namespace {

constexpr float kDangerFlashHz = 4.0f;
constexpr int kCornerSegments = 4;

bool ContainsWord(std::string_view name, std::string_view word) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return lower.find(word) != std::string::npos;
}

Color Hsv(float h, float s, float v) {
    const float c = v * s;
    const float hp = std::fmod(h / 60.0f, 6.0f);
    const float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = x;
    else if (hp < 2) r = x, g = c;
    else if (hp < 3) g = c, b = x;
    else if (hp < 4) g = x, b = c;
    else if (hp < 5) r = x, b = c;
    else r = c, b = x;
    const float m = v - c;
    return {r + m, g + m, b + m, 1};
}

// The placeholder colour of a sprite: stable for a name, calm for scenery so that people and
// controls stand out against it.
Color SpriteColor(std::string_view sprite) {
    const uint32_t h = Hash(sprite);
    const float hue = static_cast<float>(h % 360);
    const bool scenery = ContainsWord(sprite, "bg") || ContainsWord(sprite, "background") ||
                         ContainsWord(sprite, "floor") || ContainsWord(sprite, "wall") || ContainsWord(sprite, "sky");
    if (scenery) return Hsv(hue, 0.22f, 0.62f);
    const float s = 0.38f + static_cast<float>((h >> 9) % 25) / 100.0f;
    const float v = 0.72f + static_cast<float>((h >> 17) % 18) / 100.0f;
    return Hsv(hue, s, v);
}

SDL_Color Scaled(SDL_Color c, float k) {
    return {Byte(c.r / 255.0f * k), Byte(c.g / 255.0f * k), Byte(c.b / 255.0f * k), c.a};
}

// The part of an object's rectangle that lands on the canvas, as fractions of its width (from
// the left) and height (from the top); nothing when none of it does.
std::optional<SDL_FRect> VisibleWindow(const Affine& toScreen, Vector2 size) {
    const Affine back = toScreen.Inverse();
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    const float hw = CanvasW() / 2, hh = CanvasH() / 2;
    for (const Vector2 corner : {Vector2{-hw, -hh}, Vector2{hw, -hh}, Vector2{hw, hh}, Vector2{-hw, hh}}) {
        const Vector2 p = back.Apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const float sw = size.x / 2, sh = size.y / 2;
    lo = {std::max(lo.x, -sw), std::max(lo.y, -sh)};
    hi = {std::min(hi.x, sw), std::min(hi.y, sh)};
    if (lo.x >= hi.x || lo.y >= hi.y) return std::nullopt;
    return SDL_FRect{(lo.x + sw) / size.x, (sh - hi.y) / size.y, (hi.x - lo.x) / size.x, (hi.y - lo.y) / size.y};
}

// Rich-text tags ("<b>", "<color=#fff>", "</size>") are not drawn as letters.
std::string StripTags(const std::string& text) {
    if (text.find('<') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag(text.data() + i + 1, close - i - 1);
                if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
                const bool known = tag.starts_with("b") || tag.starts_with("i") || tag.starts_with("u") ||
                                   tag.starts_with("color") || tag.starts_with("size") ||
                                   tag.starts_with("material") || tag.starts_with("sprite");
                if (known && tag.size() < 40) {
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

// "CloseBtn" -> "Close", "RedDoor" -> "Red Door", "LogoImg" -> "Logo": an object's name as a label.
std::string Humanize(std::string_view name) {
    for (std::string_view suffix : {"Btn", "Img", "Obj"})
        if (name.size() > suffix.size() && name.ends_with(suffix)) name.remove_suffix(suffix.size());
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const bool upper = std::isupper(static_cast<unsigned char>(name[i]));
        if (i > 0 && upper && std::islower(static_cast<unsigned char>(name[i - 1]))) out += ' ';
        out += name[i] == '_' ? ' ' : name[i];
    }
    return out;
}

constexpr SDL_Color kLabelColour{30, 30, 36, 255};  // a placeholder's name
constexpr SDL_Color kBadgeColour{25, 25, 30, 255};  // a word badge's

} // namespace

SDL_Color Renderer::Final(Color c, const Context& ctx, bool lit) const {
    const Color l = lit && ctx.world ? light : Color{1, 1, 1, 1};
    return {Byte(c.r * ctx.tint.r * l.r), Byte(c.g * ctx.tint.g * l.g), Byte(c.b * ctx.tint.b * l.b),
            Byte(c.a * ctx.alpha)};
}

void Renderer::DrawImage(const view::DrawItem& item, Bounds* outer) {
    const Context& ctx = item.ctx;
    // The picture's own box, for its owner's and for the layout check.
    struct Placing {
        Renderer& r;
        const GameObject* object;
        const Context& ctx;
        Bounds* outer;
        Bounds box;
        Placed::Kind kind = Placed::Kind::Picture;
        float alpha = 0;
        bool scenery = false;
        float letters = 0, pitch = 0;  // the words drawn into it, canvas pixels
        ~Placing() {
            if (outer) outer->Merge(box);
            r.Place(kind, object, box, alpha, ctx.world, scenery, letters, pitch);
        }
    } placing{*this, item.object, ctx, outer, {}};
    Bounds* bounds = &placing.box;
    Vector2 size = item.size;
    if (size.x <= 0 || size.y <= 0) return;
    if (ctx.fillsScreen) size = {CanvasW(), CanvasH()};  // a tint or a blocker covers the whole screen

    Color color = item.color;
    if (ctx.curtain) color.a = 1;  // the fade level alone says how much it covers
    Context look = ctx;
    std::string shown = item.sprite;
    if (item.button) {
        if (!item.buttonInteractable || !ctx.interactable) {
            // Not pressable: washed out towards grey.
            color = {0.55f + 0.45f * color.r * 0.5f, 0.55f + 0.45f * color.g * 0.5f, 0.55f + 0.45f * color.b * 0.5f,
                     color.a * 0.6f};
        } else if (isPressed && isPressed(item.object)) {
            // A picture of the button held down, else a darker, smaller one.
            if (!shown.empty() && HasPicture(shown + "_pressed")) {
                // Its pressed picture, squashed a little and darker: the press shows at once.
                shown += "_pressed";
                color = {color.r * 0.85f, color.g * 0.85f, color.b * 0.85f, color.a};
                look.toScreen = look.toScreen * Affine{1.04f, 0, 0, 0.93f, 0, -size.y * 0.035f};
            } else {
                color = {color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a};
                look.toScreen = look.toScreen * Affine::Scale(0.95f);
            }
        }
    }

    if (!shown.empty() && HasPicture(shown)) {
        const SpriteFile& file = spriteFiles[shown];
        const Vector2 bleed = file.bleed;
        if (ctx.fillsScreen && file.svg) size = item.size;  // a drawing keeps its shape
        size = {size.x * (1 + 2 * bleed.x), size.y * (1 + 2 * bleed.y)};
    }
    const Vector2 pixels{Length(look.toScreen.ApplyLinear({size.x, 0})), Length(look.toScreen.ApplyLinear({0, size.y}))};
    placing.alpha = color.a * ctx.alpha;
    if (recordLayout && !shown.empty() && HasPicture(shown)) {
        const SpriteFile& file = spriteFiles[shown];
        placing.letters = file.letters * pixels.y;
        placing.pitch = file.pitch * pixels.y;
    }
    placing.scenery = pixels.x >= 0.8f * CanvasW() || pixels.y >= 0.8f * CanvasH() || size.x > item.size.x;
    if (item.button && item.buttonInteractable && ctx.interactable && ctx.blocks) {
        placing.kind = Placed::Kind::Control;
        if (!ctx.world) {
            Area a{1e30f, 1e30f, -1e30f, -1e30f};
            for (const Vector2 corner : {Vector2{-size.x / 2, -size.y / 2}, Vector2{size.x / 2, size.y / 2}}) {
                const Vector2 p = look.toScreen.Apply(corner);
                a = {std::min(a.minX, p.x), std::min(a.minY, p.y), std::max(a.maxX, p.x), std::max(a.maxY, p.y)};
            }
            controlsDrawn.push_back(a);
        }
        if (ctx.world && worldDimmed) {
            Area a{1e30f, 1e30f, -1e30f, -1e30f};
            for (const Vector2 corner : {Vector2{-size.x / 2, -size.y / 2}, Vector2{size.x / 2, size.y / 2}}) {
                const Vector2 p = look.toScreen.Apply(corner);
                a = {std::min(a.minX, p.x), std::min(a.minY, p.y), std::max(a.maxX, p.x), std::max(a.maxY, p.y)};
            }
            tapTargets.push_back({a, item.labelled});
        }
    }
    else if (placing.scenery && !ctx.world)
        placing.kind = Placed::Kind::Dim;  // a tint or a page over the whole screen: what is under it is put away
    SDL_FRect window{0, 0, 1, 1};
    if (cutToScreen && !shown.empty() && (pixels.x > CanvasW() + 1 || pixels.y > CanvasH() + 1)) {
        // Bigger than the screen: only the part of it on the canvas is wanted.
        const auto seen = VisibleWindow(look.toScreen, size);
        if (!seen) return;
        window = *seen;
    }
    const Picture picture = shown.empty() ? Picture{}
                                          : PictureFor(shown, std::max(1, static_cast<int>(std::lround(pixels.x))),
                                                       std::max(1, static_cast<int>(std::lround(pixels.y))), window,
                                                       !ctx.world);
    if (auto flat = picture.texture ? flatTints.find(shown) : flatTints.end(); flat != flatTints.end()) {
        if (placing.scenery) {
            placing.kind = Placed::Kind::Dim;
            if (color.a * ctx.alpha >= 0.3f) {
                dimmedThisFrame = true;
                if (ctx.world) worldDimmed = true;
            }
        }
        const SDL_Color t = flat->second;
        const Color tinted{color.r * t.r / 255.0f, color.g * t.g / 255.0f, color.b * t.b / 255.0f, color.a * t.a / 255.0f};
        // A tint the size of the scenes' canvas in the world (a dim over the place) covers the whole
        // screen, whatever its shape and wherever the camera is.
        const Vector2 own = item.size;
        if (ctx.world && own.x >= kCanvasWidth - 1 && own.y >= kCanvasHeight - 1)
            Shape(Affine{}, {CanvasW(), CanvasH()}, 0, Final(tinted, look, true), SDL_Color{0, 0, 0, 0}, bounds);
        else
            Shape(look.toScreen, size, 0, Final(tinted, look, true), SDL_Color{0, 0, 0, 0}, bounds);
        return;
    }
    if (picture.texture) {
        // The texture's window of the picture, where it lies in the object's rectangle.
        const Vector2 part{(picture.u1 - picture.u0) * size.x, (picture.v1 - picture.v0) * size.y};
        const Vector2 centre{(picture.u0 + picture.u1 - 1) / 2 * size.x, (1 - picture.v0 - picture.v1) / 2 * size.y};
        CopyRect(picture.texture, look.toScreen * Affine::Translation(centre.x, centre.y), part,
                 Final(color, look, true), bounds);
        return;
    }
    DrawPlaceholder(item, shown, size, look, color, bounds);
}

void Renderer::DrawPlaceholder(const view::DrawItem& item, const std::string& sprite, Vector2 size, const Context& ctx,
                               Color color, Bounds* bounds) {
    if (sprite.empty()) {  // a plain panel, curtain or tint
        Shape(ctx.toScreen, size, 0, Final(color, ctx, true), SDL_Color{0, 0, 0, 0}, bounds);
        return;
    }
    const Color base = SpriteColor(sprite);
    const Color c{base.r * color.r, base.g * color.g, base.b * color.b, color.a};
    const SDL_Color fill = Final(c, ctx, true);
    const Vector2 pixels{Length(ctx.toScreen.ApplyLinear({size.x, 0})), Length(ctx.toScreen.ApplyLinear({0, size.y}))};
    const bool scenery = pixels.x >= 0.8f * kCanvasWidth || pixels.y >= 0.8f * kCanvasHeight;
    const float radius = scenery ? 0 : std::min(28.0f, 0.14f * std::min(size.x, size.y));
    Shape(ctx.toScreen, size, radius, fill, scenery ? SDL_Color{0, 0, 0, 0} : Scaled(fill, 0.55f), bounds);

    // The object's name, where the placeholder is big enough to carry it and says nothing else.
    if (scenery || pixels.x < 70 || pixels.y < 30 || item.textNear || !font || fill.a < 40) return;
    const TextEntry* label = TextTexture(Humanize(item.name), PointsOnWindow(22), 0, kLabelColour);
    if (!label) return;
    const float labelWidth = static_cast<float>(label->width) / rasterScale;
    const float scale = std::min(1.0f, (pixels.x - 8) / labelWidth);
    if (scale < 0.5f) return;
    const float lw = labelWidth * scale, lh = static_cast<float>(label->height) / rasterScale * scale;
    // At the top edge: things in front (tables before people) cover the lower part.
    const SDL_FPoint centre = ToPixels(ctx.toScreen.Apply({0, 0}));
    const float top = centre.y - pixels.y / 2 + 6;
    const SDL_FRect dst{std::round(centre.x - lw / 2), std::round(top), lw, lh};
    const Uint8 a = fill.a;
    const SDL_FRect tag{std::round(dst.x - 4), std::round(dst.y), std::round(dst.w + 8), std::round(dst.h)};
    list.Rects(&tag, 1, SDL_Color{255, 255, 255, static_cast<Uint8>(a * 0.7f)});
    list.Copy(label->texture, dst, 0, SDL_FLIP_NONE, SDL_Color{kLabelColour.r, kLabelColour.g, kLabelColour.b, a});
}

void Renderer::Shape(const Affine& m, Vector2 size, float radius, SDL_Color fill, SDL_Color edge, Bounds* bounds) {
    const float hw = size.x / 2, hh = size.y / 2;
    SDL_FPoint pts[4 * (kCornerSegments + 1)];
    int n = 0;
    auto put = [&](Vector2 local) {
        const Vector2 p = m.Apply(local);
        if (bounds) bounds->Add(p);
        pts[n++] = ToPixels(p);
    };
    if (radius <= 0.5f) {
        put({-hw, hh});
        put({hw, hh});
        put({hw, -hh});
        put({-hw, -hh});
    } else {
        // Corners clockwise on the screen, starting at the top left.
        const Vector2 centres[4] = {{-hw + radius, hh - radius}, {hw - radius, hh - radius},
                                    {hw - radius, -hh + radius}, {-hw + radius, -hh + radius}};
        const float startDeg[4] = {180, 90, 0, 270};
        for (int corner = 0; corner < 4; ++corner)
            for (int s = 0; s <= kCornerSegments; ++s) {
                const float deg = (startDeg[corner] - 90.0f * s / kCornerSegments) * engine::kDeg2Rad;
                put({centres[corner].x + radius * std::cos(deg), centres[corner].y + radius * std::sin(deg)});
            }
    }
    const bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
    if (!upright) {
        list.Polygon(pts, n, fill);
    } else {
        // Upright: rectangles, and the rounded corners as small fans, on whole pixels so
        // that neighbouring pieces neither overlap nor leave a gap.
        const SDL_FPoint c = ToPixels(m.Apply({0, 0}));
        const float w = std::fabs(m.a) * size.x, h = std::fabs(m.d) * size.y;
        const float x0 = std::round(c.x - w / 2), x1 = std::round(c.x + w / 2);
        const float y0 = std::round(c.y - h / 2), y1 = std::round(c.y + h / 2);
        const float r = radius <= 0.5f ? 0 : std::round(std::min(std::fabs(m.a), std::fabs(m.d)) * radius);
        if (r < 1 || x1 - x0 < 2 * r || y1 - y0 < 2 * r) {
            const SDL_FRect one{x0, y0, x1 - x0, y1 - y0};
            list.Rects(&one, 1, fill);
        } else {
            const SDL_FRect bands[3] = {
                {x0 + r, y0, x1 - x0 - 2 * r, y1 - y0}, {x0, y0 + r, r, y1 - y0 - 2 * r}, {x1 - r, y0 + r, r, y1 - y0 - 2 * r}};
            list.Rects(bands, 3, fill);
            const SDL_FPoint centres[4] = {{x0 + r, y0 + r}, {x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}};
            const float fromDeg[4] = {180, 270, 0, 90};  // on the screen, y down
            for (int corner = 0; corner < 4; ++corner) {
                SDL_FPoint fan[kCornerSegments + 2];
                fan[0] = centres[corner];
                for (int k = 0; k <= kCornerSegments; ++k) {
                    const float a = (fromDeg[corner] + 90.0f * k / kCornerSegments) * engine::kDeg2Rad;
                    fan[k + 1] = {centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)};
                }
                list.Polygon(fan, kCornerSegments + 2, fill);
            }
        }
    }
    if (edge.a) list.Outline(pts, n, edge);
}

void Renderer::CopyRect(SDL_Texture* texture, const Affine& m, Vector2 size, SDL_Color mod, Bounds* bounds,
                        SDL_Rect source) {
    Vector2 axisX = m.ApplyLinear({size.x, 0});
    const Vector2 axisY = m.ApplyLinear({0, size.y});
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    if (m.Determinant() < 0) {  // mirrored: flip the picture, then turn it
        flip = SDL_FLIP_HORIZONTAL;
        axisX = -axisX;
    }
    const float w = Length(axisX), h = Length(axisY);
    const SDL_FPoint c = ToPixels(m.Apply({0, 0}));
    float angle = -std::atan2(axisX.y, axisX.x) * engine::kRad2Deg;
    if (bounds) {
        bounds->Add(m.Apply({-size.x / 2, -size.y / 2}));
        bounds->Add(m.Apply({size.x / 2, size.y / 2}));
        bounds->Add(m.Apply({-size.x / 2, size.y / 2}));
        bounds->Add(m.Apply({size.x / 2, -size.y / 2}));
    }
    SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
    if (std::fabs(angle) < 0.01f) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        if (!FitCopy(dst, source, tw, th, flip, rasterScale, SDL_FRect{0, 0, CanvasW(), CanvasH()})) return;
        angle = 0;
    }
    list.Copy(texture, dst, angle, flip, mod, source);
}

void Renderer::DrawSlider(const view::DrawItem& item, Bounds* bounds) {
    const Vector2 size = item.size;
    if (size.x <= 0 || size.y <= 0) return;
    // A meter's own box, for the layout check: its track, as drawn this frame.
    struct Placing {
        Renderer& r;
        const view::DrawItem& item;
        Bounds* outer;
        Bounds own;
        ~Placing() {
            if (outer) outer->Merge(own);
            r.Place(Placed::Kind::Meter, item.object, own, item.ctx.alpha, item.ctx.world, false);
        }
    } placing{*this, item, bounds, {}};
    bounds = &placing.own;
    const float t = item.fill;
    Context ctx = item.ctx;
    const float radius = std::min(size.y / 2, 14.0f);
    // A pale track with a dark rim: an empty meter still reads as a meter.
    Shape(ctx.toScreen, size, radius, Final({0.99f, 0.94f, 0.84f, 0.95f}, ctx, false),
          Final({0.23f, 0.14f, 0.08f, 1}, ctx, false), bounds);
    if (t <= 0) return;
    if (ctx.world && ctx.alpha > 0.2f) fullestWorldMeter = std::max(fullestWorldMeter, t);
    // Fill from green (empty) through yellow to red (full): the colour of the danger. Past
    // the danger mark it flashes between red and a hot yellow.
    Color fill = t < 0.5f ? Color{t * 2, 0.85f, 0.2f, 1} : Color{1, 0.85f * (1 - (t - 0.5f) * 2) + 0.1f, 0.15f, 1};
    // From the game's danger fraction of a slider on, its fill flashes.
    if (t >= engine::GameFrontEnd().dangerFraction - 1e-4f && std::fmod(clock * kDangerFlashHz, 1.0f) < 0.5f)
        fill = {1, 0.93f, 0.35f, 1};
    const float inset = std::min(4.0f, size.y * 0.15f);
    const Vector2 full{size.x - 2 * inset, size.y - 2 * inset};
    const Vector2 inner{full.x * t, full.y};
    const Affine at = ctx.toScreen * Affine::Translation(-size.x / 2 + inset + inner.x / 2, 0);
    // The image's picture is the fill's texture, made for the full bar; the filled part of it shows.
    const Vector2 pixels{Length(ctx.toScreen.ApplyLinear({full.x, 0})), Length(ctx.toScreen.ApplyLinear({0, full.y}))};
    const int pw = std::max(1, static_cast<int>(std::lround(pixels.x)));
    const int ph = std::max(1, static_cast<int>(std::lround(pixels.y)));
    SDL_Texture* picture = !item.sprite.empty() ? PictureFor(item.sprite, pw, ph, {0, 0, 1, 1}, !ctx.world).texture : nullptr;
    int tw = 0, th = 0;
    if (picture && SDL_QueryTexture(picture, nullptr, nullptr, &tw, &th) == 0 && tw > 0) {
        const SDL_Rect part{0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(tw) * t))), th};
        CopyRect(picture, at, inner, Final(fill, ctx, false), nullptr, part);
        return;
    }
    Shape(at, inner, std::min(radius, inner.x / 2), Final(fill, ctx, false), SDL_Color{0, 0, 0, 0}, nullptr);
}

void Renderer::DrawDangerGlow() {
    // A meter in the world filling is read at the edge of the eye: the screen's rim glows red as
    // the fullest one fills, and throbs from the game's danger mark on. Not over a dim.
    constexpr float kFrom = 0.2f;
    if (dimmedThisFrame || fullestWorldMeter <= kFrom) return;
    const float k = std::min(1.0f, (fullestWorldMeter - kFrom) / (1 - kFrom));
    const float throb = fullestWorldMeter >= engine::GameFrontEnd().dangerFraction ? 0.75f + 0.25f * std::sin(clock * 2 * 3.14159f * 2.5f) : 1.0f;
    const float w = CanvasW(), h = CanvasH();
    const float depth = 40 + 90 * k;
    constexpr int kBands = 12;
    for (int i = 0; i < kBands; ++i) {
        const float outer = depth * static_cast<float>(i) / kBands, band = depth / kBands;
        const float fall = 1 - static_cast<float>(i) / kBands;
        const float a = 0.6f * k * throb * fall * fall;
        const SDL_FRect rects[4] = {{outer, outer, w - 2 * outer, band},
                                    {outer, h - outer - band, w - 2 * outer, band},
                                    {outer, outer + band, band, h - 2 * outer - 2 * band},
                                    {w - outer - band, outer + band, band, h - 2 * outer - 2 * band}};
        list.Rects(rects, 4, SDL_Color{230, 40, 30, Byte(a)});
    }
}

void Renderer::DrawTapHands() {
    if (tapTargets.empty()) return;
    bool anyLabelled = false;
    for (const TapTarget& t : tapTargets) anyLabelled = anyLabelled || t.labelled;
    constexpr Vector2 kHand{120, 150};
    const float bob = 14 * (0.5f + 0.5f * std::sin(clock * 6.2832f * 1.6f));
    for (const TapTarget& t : tapTargets) {
        if (anyLabelled && !t.labelled) continue;
        const float cx = (t.box.minX + t.box.maxX) / 2;
        // Above it, pointing down, when it is low on the screen; below it, pointing up, when it is
        // high (the dim's words are across the top) or the top is too near.
        const bool above = (t.box.minY + t.box.maxY) / 2 < 100 && t.box.maxY + kHand.y + 40 < CanvasH() / 2;
        const float cy = above ? t.box.maxY + kHand.y / 2 + 6 + bob : t.box.minY - kHand.y / 2 - 6 - bob;
        Affine at = Affine::Translation(cx, cy);
        if (!above) at = at * Affine{1, 0, 0, -1, 0, 0};
        const std::string& sprite = engine::GameFrontEnd().tapHandSprite;
        const Picture hand = sprite.empty() ? Picture{}
                                            : PictureFor(sprite, static_cast<int>(kHand.x), static_cast<int>(kHand.y),
                                                         {0, 0, 1, 1}, true);
        if (hand.texture)
            CopyRect(hand.texture, at, kHand, SDL_Color{255, 255, 255, 255}, nullptr);
        else
            Shape(at, {40, 60}, 10, SDL_Color{255, 250, 240, 255}, SDL_Color{60, 35, 20, 255}, nullptr);
    }
}

void Renderer::DrawText(const view::DrawItem& item, Bounds* bounds) {
    const Context& ctx = item.ctx;
    const Vector2 size = item.size;
    if (item.words.empty() || !font) return;
    const SDL_Color color = Final(item.color, ctx, true);
    if (color.a == 0) return;
    const float scale = Length(ctx.toScreen.ApplyLinear({1, 0}));
    if (std::lround(item.fontSize * scale) < 6) return;
    // Made at the window's own scale, so that it is copied 1:1.
    const float perUnit = scale * rasterScale;
    const int points = static_cast<int>(std::lround(item.fontSize * perUnit));
    const int wrap = size.x > 0 ? static_cast<int>(std::lround(size.x * perUnit)) : 0;
    // Light lettering on the scenery gets the dark outline of the buttons' words, so it reads
    // on any backdrop; dark lettering sits on bubbles and panels and stays plain.
    const bool light = 0.3f * item.color.r + 0.59f * item.color.g + 0.11f * item.color.b > 0.55f;
    const TextEntry* entry = TextTexture(StripTags(item.words), std::clamp(points, 1, static_cast<int>(400 * rasterScale)), wrap, color, light);
    if (!entry) return;
    // The texture is already at its size on the window: map it with the object's turn only.
    const Affine unit = ctx.toScreen * Affine::Scale(1 / std::max(perUnit, 1e-6f));
    Bounds box;
    CopyRect(entry->texture, unit, {static_cast<float>(entry->width), static_cast<float>(entry->height)}, color, &box);
    if (bounds) bounds->Merge(box);
    Place(Placed::Kind::Text, item.object, box, color.a / 255.0f, ctx.world, false, item.fontSize * scale);
}

void Renderer::DrawParticles(const view::DrawItem& item) {
    const Context& ctx = item.ctx;
    const view::ParticleView* view = item.puffs;
    if (!dot || !view) return;
    const float scale = Length(ctx.toScreen.ApplyLinear({1, 0}));
    const Color tint = view->Tint();
    for (const auto& p : view->Particles()) {
        const SDL_FPoint c = ToPixels(ctx.toScreen.Apply(p.position));
        const float d = view::ParticleView::Diameter(p) * scale;
        const SDL_Color mod = Final({tint.r, tint.g, tint.b, view::ParticleView::Alpha(p)}, ctx, true);
        list.Copy(dot, SDL_FRect{c.x - d / 2, c.y - d / 2, d, d}, 0, SDL_FLIP_NONE, mod);
    }
}

void Renderer::DrawBadge(const std::string& word, const Bounds& around, float alpha) {
    if (!font || alpha <= 0.01f) return;
    const TextEntry* entry = TextTexture(word, PointsOnWindow(26), 0, kBadgeColour);
    if (!entry) return;
    const float w = static_cast<float>(entry->width) / rasterScale, h = static_cast<float>(entry->height) / rasterScale;
    // Inside the picture's top, under its name: meters and captions sit just above people.
    const float cx = std::clamp((around.minX + around.maxX) / 2, w / 2 + 16, CanvasW() - w / 2 - 16);
    float top = around.maxY - around.minY > 2 * h + 50 ? around.minY + 40 : around.minY - h - 14;
    top = std::clamp(top, 8.0f, CanvasH() - h - 8);
    const SDL_FRect dst{std::round(cx - w / 2), std::round(top), w, h};
    const Uint8 a = Byte(alpha);
    SDL_FPoint box[4] = {{dst.x - 12, dst.y - 4}, {dst.x + w + 12, dst.y - 4}, {dst.x + w + 12, dst.y + h + 4},
                         {dst.x - 12, dst.y + h + 4}};
    const SDL_FRect back{dst.x - 12, dst.y - 4, w + 24, h + 8};
    list.Rects(&back, 1, SDL_Color{255, 255, 250, a});
    list.Outline(box, 4, SDL_Color{40, 40, 48, a});
    list.Copy(entry->texture, dst, 0, SDL_FLIP_NONE, SDL_Color{kBadgeColour.r, kBadgeColour.g, kBadgeColour.b, a});
}

} // namespace sdl
