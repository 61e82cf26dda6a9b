// The scene walk and its drawing. Order matters in three places: world canvases are drawn
// before overlays (the HUD is always on top), an object's own picture before its children,
// and a character's word bubble after its whole subtree so nothing covers it.
#include "platform/sdl/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/ui.h"
#include "platform/sdl/assets.h"
#include "platform/sdl/svg_raster.h"

namespace sdl {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr float kFadeSeconds = 1.0f;        // a full fade out or in
constexpr float kPulseSeconds = 1.2f;       // how long a trigger's word shows
// A picture made for one size serves sizes it is at most this much smaller or larger than;
// beyond that a new one is rasterised. Pulses, pressed buttons and most of a zoom reuse one.
constexpr float kReuseBelow = 0.9f, kReuseAbove = 1.5f;
// The fart bar's about-to-blow threshold, 235 of its 300: from this fraction of a slider on
// its fill flashes. Busted meters flash past the same fraction, when the bust is near.
constexpr float kDangerFraction = 235.0f / 300.0f;
constexpr float kDangerFlashHz = 4.0f;
// Pose pictures rasterised ahead of need in a frame: about one a worker thread, each a few
// milliseconds, side by side.
constexpr long long kPrefetchPixelsPerFrame = 600000;
constexpr int kPrefetchPicturesPerFrame = 8;
constexpr uint64_t kTextKeepFrames = 120;   // an unused text texture lives this long
// Over the picture budget a picture is made at a smaller scale, down to this much of its size.
constexpr double kSmallestShrink = 0.5;
constexpr long long kRasterBatchPixels = 1'000'000;  // a big picture alone, or several small ones
constexpr int kCornerSegments = 4;
constexpr SDL_Color kBackdrop{24, 24, 30, 255};
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

uint64_t KeyOf(const engine::Component& c) {
    const auto id = c.LivenessId();
    return (static_cast<uint64_t>(id.slot) << 32) | id.generation;
}

uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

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

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color Scaled(SDL_Color c, float k) {
    return {Byte(c.r / 255.0f * k), Byte(c.g / 255.0f * k), Byte(c.b / 255.0f * k), c.a};
}

// Canvas space (origin at the centre, y up) to the pixels of the target (origin top left).
SDL_FPoint ToPixels(Vector2 p) { return {p.x + kCanvasWidth / 2.0f, kCanvasHeight / 2.0f - p.y}; }
Vector2 FromPixels(float x, float y) { return {x - kCanvasWidth / 2.0f, kCanvasHeight / 2.0f - y}; }

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The colour of a surface whose every pixel is the same, else nothing.
std::optional<SDL_Color> FlatColor(SDL_Surface* surface) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return std::nullopt;
    const auto* first = static_cast<const Uint32*>(argb->pixels);
    bool flat = true;
    for (int y = 0; y < argb->h && flat; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if (row[x] != *first) {
                flat = false;
                break;
            }
    }
    const Uint32 p = argb->w > 0 && argb->h > 0 ? *first : 0;
    SDL_FreeSurface(argb);
    if (!flat) return std::nullopt;
    return SDL_Color{static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), static_cast<Uint8>(p >> 24)};
}

// The part of an object's rectangle that lands on the canvas, as fractions of its width (from
// the left) and height (from the top); nothing when none of it does.
std::optional<SDL_FRect> VisibleWindow(const Affine& toScreen, Vector2 size) {
    const Affine back = toScreen.Inverse();
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector2 corner : {Vector2{-kCanvasWidth / 2.0f, -kCanvasHeight / 2.0f}, Vector2{kCanvasWidth / 2.0f, -kCanvasHeight / 2.0f},
                                 Vector2{kCanvasWidth / 2.0f, kCanvasHeight / 2.0f}, Vector2{-kCanvasWidth / 2.0f, kCanvasHeight / 2.0f}}) {
        const Vector2 p = back.Apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const float hw = size.x / 2, hh = size.y / 2;
    lo = {std::max(lo.x, -hw), std::max(lo.y, -hh)};
    hi = {std::min(hi.x, hw), std::min(hi.y, hh)};
    if (lo.x >= hi.x || lo.y >= hi.y) return std::nullopt;
    return SDL_FRect{(lo.x + hw) / size.x, (hh - hi.y) / size.y, (hi.x - lo.x) / size.x, (hi.y - lo.y) / size.y};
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

// "PushBtn" -> "Push", "BlackMan" -> "Black Man", "FoodImg" -> "Food": an object's name as a label.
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

template <class T>
T* First(const GameObject& object) {
    for (auto& c : object.components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

bool HasTextNear(const GameObject& object) {
    if (First<engine::Text>(object)) return true;
    for (auto& child : object.children())
        if (child->activeSelf() && First<engine::Text>(*child)) return true;
    return false;
}

bool HasCanvasBelow(const GameObject& object) {
    if (First<engine::Canvas>(object)) return true;
    for (auto& child : object.children())
        if (HasCanvasBelow(*child)) return true;
    return false;
}

// The world transform of an object as a 2D map, root first.
Affine WorldOf(const GameObject& object) {
    Affine m;
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->parent()) chain.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const auto& t = (*it)->transform();
        m = m * Affine::FromLocal(t.localPosition, t.localRotation, t.localScale);
    }
    return m;
}

SDL_Texture* MakeDot(SDL_Renderer* renderer) {
    constexpr int n = 48;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            px[y * (s->pitch / 4) + x] = (static_cast<Uint32>(Byte(std::sqrt(a))) << 24) | 0xFFFFFFu;
        }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

} // namespace

void Renderer::Bounds::Add(Vector2 p) {
    const SDL_FPoint q = ToPixels(p);
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
}

Renderer::Renderer(SDL_Renderer* r, Options o)
    : renderer(r), options(std::move(o)), cache(options.pictureCacheDir) {
    if (options.assetDir.empty()) {
        options.assetDir = FindAssetDir();
        // An installation without its pictures still plays, on placeholder shapes: say so.
        if (options.assetDir.empty())
            engine::Log::Error("No pictures: there is no assets folder beside the program or in the working folder; "
                               "drawing placeholder shapes");
    }
    const std::string fontPath = options.fontPath.empty() ? kDefaultFont : options.fontPath;
    font = TTF_OpenFont(fontPath.c_str(), 32);
    if (!font) engine::Log::Error("Cannot open the font " + fontPath + ": " + TTF_GetError() + "; texts are not drawn");
    if (font) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    dot = MakeDot(renderer);
    // The software renderer's textures are plain memory: pictures are rasterised straight into
    // them, with no second copy of their pixels on the way.
    SDL_RendererInfo info;
    writeInPlace = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() {
    SceneChanged();
    if (dot) SDL_DestroyTexture(dot);
    if (font) TTF_CloseFont(font);
}

void Renderer::SceneChanged() {
    FinishPictures();
    prefetch.clear();
    for (auto& [sprite, sizes] : rasters)
        for (const Raster& r : sizes) SDL_DestroyTexture(r.texture);
    rasters.clear();
    for (auto& [sprite, texture] : bitmaps)
        if (texture) SDL_DestroyTexture(texture);
    bitmaps.clear();
    flatTints.clear();
    for (auto& [key, entry] : texts) SDL_DestroyTexture(entry.texture);
    texts.clear();
    newestKeyOf.clear();
    madeSizes.clear();
    particles.clear();
    fades.clear();
    poses.clear();
    hits.clear();
    // The drawing refers to textures that are gone: never compare with it or play it again.
    list.Clear();
    previous.Clear();
    unchanged = false;
    lastSceneEndedCovered = lastFadeLevel > 0.5f;
    sceneFirstFrame = frame + 1;
}

void Renderer::Build(engine::Engine& engine, const PressedFn& pressed) {
    ++frame;
    isPressed = pressed;
    scaledDt = static_cast<float>(engine.deltaTime);
    unscaledDt = static_cast<float>(engine.unscaledDeltaTime);
    clock += scaledDt;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    rasterScale = std::clamp(std::min(sx, sy), 1.0f, 4.0f);
    Tidy();
    list.Clear();
    list.SetClearColor(kBackdrop);
    hits.clear();
    lastFadeLevel = 0;

    // Canvases, the camera and the light, from the active scene and the objects kept across loads.
    struct Layer {
        GameObject* root;
        bool world;
        bool loose;  // a root with pictures but no canvas: drawn as an overlay at its position
        int order;
    };
    std::vector<Layer> layers;
    engine::Camera* camera = nullptr;
    engine::Light* sceneLight = nullptr;
    struct Finder {
        std::vector<Layer>& layers;
        engine::Camera*& camera;
        engine::Light*& light;
        void Visit(GameObject& o) {
            if (!o.activeSelf()) return;
            for (auto& c : o.components()) {
                if (!c->enabled) continue;
                if (auto* canvas = dynamic_cast<engine::Canvas*>(c.get())) {
                    layers.push_back(
                        {&o, canvas->renderMode == engine::Canvas::RenderMode::World, false, canvas->sortingOrder});
                    return;  // nested canvases draw with the canvas they are in
                }
                if (!camera) camera = dynamic_cast<engine::Camera*>(c.get());
                if (!light) light = dynamic_cast<engine::Light*>(c.get());
            }
            for (auto& child : o.children()) Visit(*child);
        }
    } finder{layers, camera, sceneLight};
    auto visitScene = [&](engine::Scene& scene) {
        for (auto& root : scene.roots()) {
            if (!root->activeSelf()) continue;
            if (HasCanvasBelow(*root))
                finder.Visit(*root);
            else {
                finder.Visit(*root);  // cameras and lights
                layers.push_back({root.get(), false, true, 0});
            }
        }
    };
    if (engine::Scene* scene = engine.ActiveScene()) visitScene(*scene);
    visitScene(engine.PersistentScene());
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        if (a.world != b.world) return a.world;
        return a.order < b.order;
    });

    light = {1, 1, 1, 1};
    if (sceneLight) {
        const float k = std::clamp(sceneLight->intensity, 0.0f, 1.0f);
        light = {sceneLight->color.r * k, sceneLight->color.g * k, sceneLight->color.b * k, 1};
    }
    // World canvases: the camera shows orthographicSize world units above and below its centre.
    Affine view;
    {
        float ortho = camera ? camera->orthographicSize : 5.05f;
        if (!(ortho > 1e-4f)) ortho = 1e-4f;
        Vector2 at{};
        if (camera) {
            const Affine cam = WorldOf(camera->gameObject());
            at = {cam.tx, cam.ty};
        }
        view = Affine::Scale(kCanvasHeight / 2.0f / ortho) * Affine::Translation(-at.x, -at.y);
    }

    for (const Layer& layer : layers) {
        if (!layer.root->activeInHierarchy()) continue;
        Context ctx;
        ctx.world = layer.world;
        GameObject* parent = layer.root->parent();
        if (layer.world)
            ctx.toScreen = view * (parent ? WorldOf(*parent) : Affine{});
        else if (layer.loose)
            ctx.toScreen = parent ? WorldOf(*parent) : Affine{};
        // An overlay canvas is the screen itself: its own transform does not move its content.
        Walk(*layer.root, ctx, nullptr, !layer.world && !layer.loose);
        for (const PendingPuffs& p : puffs) DrawParticles(*p.system, p.size, p.ctx);
        puffs.clear();
        for (const PendingBadge& b : badges) DrawBadge(b.word, b.around, b.alpha);
        badges.clear();
    }

    FinishPictures();
    RunPrefetch();
    unchanged = lastNewTexture != frame && list == previous;
    previous = list;
}

void Renderer::Walk(GameObject& object, Context ctx, Bounds* bounds, bool screenRoot) {
    if (!object.activeSelf()) return;
    if (!screenRoot) {
        const auto& t = object.transform();
        ctx.toScreen = ctx.toScreen * Affine::FromLocal(t.localPosition, t.localRotation, t.localScale);
        // Shrunk to nothing (a speech bubble before it pops up): nothing to see or press.
        if (std::fabs(ctx.toScreen.Determinant()) < 1e-8f) return;
    }

    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    engine::Slider* slider = nullptr;
    engine::Button* button = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Animator* animator = nullptr;
    engine::ParticleSystem* system = nullptr;
    for (auto& c : object.components()) {
        engine::Component* p = c.get();
        if (!image) image = dynamic_cast<engine::Image*>(p);
        if (!text) text = dynamic_cast<engine::Text*>(p);
        if (!slider) slider = dynamic_cast<engine::Slider*>(p);
        if (!button) button = dynamic_cast<engine::Button*>(p);
        if (!group) group = dynamic_cast<engine::CanvasGroup*>(p);
        if (!animator) animator = dynamic_cast<engine::Animator*>(p);
        if (!system) system = dynamic_cast<engine::ParticleSystem*>(p);
    }
    if (group && group->enabled) {
        ctx.alpha *= group->alpha;
        ctx.blocks = ctx.blocks && group->blocksRaycasts;
        ctx.interactable = ctx.interactable && group->interactable;
    }

    Bounds subtree;
    std::string badge;
    const std::string* shownSprite = nullptr;  // a pose's picture instead of the image's own
    float badgeAlpha = 1;
    if (animator) {
        const uint64_t key = KeyOf(*animator);
        if (IsFadeAnimator(*animator)) {
            FadeState& f = fades[key];
            if (animator->enabled) {
                if (animator->ConsumeTrigger("Start")) {
                    f.target = 1;
                    f.fresh = false;
                }
                if (animator->ConsumeTrigger("Stop")) {
                    // A scene that opens by uncovering the screen starts covered when the last one
                    // ended covered (or when it is the first one): the fade runs on across the load.
                    if (f.fresh && (lastSceneEndedCovered || frame <= 2)) f.level = 1;
                    f.target = 0;
                    f.fresh = false;
                }
                f.level = engine::MoveTowards(f.level, f.target, unscaledDt / kFadeSeconds);
            }
            lastFadeLevel = std::max(lastFadeLevel, f.level);
            if (f.level <= 0.001f) return;  // an open curtain is neither seen nor pressed
            ctx.alpha *= f.level;
            ctx.curtain = true;
        } else {
            PoseState& st = poses[key];
            const std::string current = image ? image->sprite : std::string();
            if (st.phase == 0) {
                st.phase = static_cast<float>(Hash(object.name) % 1000) / 1000.0f * 6.28f;
                st.rest = st.lastSprite = st.shown = current;
                st.loops = animator->parameters().empty();
                const Vector2 size = object.transform().size;
                Prefetch(current, *animator, static_cast<int>(std::lround(Length(ctx.toScreen.ApplyLinear({size.x, 0})))),
                         static_cast<int>(std::lround(Length(ctx.toScreen.ApplyLinear({0, size.y})))));
            }
            // The game setting a picture itself (a lifted leg, a turned head) is shown as it is.
            const bool setByGame = current != st.lastSprite;
            st.lastSprite = current;
            if (animator->enabled) {
                if (setByGame && st.loops) st.rest = current;
                for (const auto& p : animator->parameters())
                    if (p.type == engine::AnimatorParameterType::Trigger && animator->ConsumeTrigger(p.name)) {
                        const PoseEffect e = PoseFor(p.name);
                        if (e.sticky) {
                            st.sticky = p.name;
                        } else {
                            st.pulseName = p.name;
                            st.pulseWord = e.badge;
                            st.pulse = kPulseSeconds;
                        }
                    }
                st.pulse = std::max(0.0f, st.pulse - scaledDt);
                st.phase += scaledDt;
                if (st.loops) {
                    // Frames "<rest>_f2", "<rest>_f3"... in turn, the rest picture first.
                    int frames = 1;
                    while (frames < 8 && HasPicture(st.rest + "_f" + std::to_string(frames + 1))) ++frames;
                    const int at = static_cast<int>(st.phase / kLoopFrameSeconds) % frames;
                    st.look = {at == 0 ? st.rest : st.rest + "_f" + std::to_string(at + 1), 0, {1, 1, 1, 1}, {}};
                } else {
                    st.look = LookOf(*animator, st.rest, st.sticky, st.pulse > 0 ? st.pulseName : std::string(),
                                     [this](const std::string& sprite) { return HasPicture(sprite); });
                }
                st.shown = st.look.sprite;
            } else if (setByGame || st.loops) {
                // Disabled: frozen in its last pose, unless the game puts a picture of its own
                // (a loop stops on its rest picture).
                st.shown = current;
            }
            // A gentle bob says the animator runs (a disabled one freezes mid-bob). It moves
            // the picture rather than turning it: upright pictures are far cheaper to fill.
            const float bob = st.loops ? 0.0f : 3.0f * std::sin(st.phase * 3.14159f);
            const float since = kPulseSeconds - st.pulse;
            const float bounce = st.pulse > 0 && since < 0.3f ? 1 + 0.06f * std::sin(since / 0.3f * 3.14159f) : 1;
            ctx.toScreen = ctx.toScreen * Affine::Translation(0, bob) * Affine::RotationDegrees(st.look.tiltDegrees) *
                           Affine::Scale(bounce);
            ctx.tint = {ctx.tint.r * st.look.tint.r, ctx.tint.g * st.look.tint.g, ctx.tint.b * st.look.tint.b, 1};
            shownSprite = &st.shown;
            badge = st.look.badge;
            if (st.pulse > 0 && !st.pulseWord.empty()) badge += (badge.empty() ? "" : " \xC2\xB7 ") + st.pulseWord;
            badgeAlpha = ctx.alpha;
        }
    }
    Bounds* inner = badge.empty() ? bounds : &subtree;

    const Vector2 size = object.transform().size;
    const bool sliding = slider && slider->enabled;
    if (image && image->enabled && !sliding)
        DrawImage(object, *image, shownSprite ? *shownSprite : image->sprite, ctx, inner);
    else if (((button && ctx.blocks) || sliding) && size.x > 0 && size.y > 0)
        AddHit(object, ctx.toScreen, size);  // a button without a picture is still pressable
    if (sliding) DrawSlider(object, *slider, image && image->enabled ? image : nullptr, size, ctx, inner);
    if (text && text->enabled) DrawText(*text, size, ctx, inner);
    if (system && system->enabled) puffs.push_back({system, size, ctx});

    for (size_t i = 0; i < object.children().size(); ++i) Walk(*object.children()[i], ctx, inner, false);

    if (!badge.empty()) {
        if (subtree.Empty()) subtree.Add(ctx.toScreen.Apply({0, 0}));
        badges.push_back({badge, subtree, badgeAlpha});
        if (bounds && !subtree.Empty()) {
            bounds->minX = std::min(bounds->minX, subtree.minX);
            bounds->maxX = std::max(bounds->maxX, subtree.maxX);
            bounds->minY = std::min(bounds->minY, subtree.minY);
            bounds->maxY = std::max(bounds->maxY, subtree.maxY);
        }
    }
}

SDL_Color Renderer::Final(Color c, const Context& ctx, bool lit) const {
    const Color l = lit && ctx.world ? light : Color{1, 1, 1, 1};
    return {Byte(c.r * ctx.tint.r * l.r), Byte(c.g * ctx.tint.g * l.g), Byte(c.b * ctx.tint.b * l.b),
            Byte(c.a * ctx.alpha)};
}

void Renderer::AddHit(GameObject& object, const Affine& m, Vector2 size) {
    if (std::fabs(m.Determinant()) < 1e-9f) return;
    hits.push_back({engine::Weak<GameObject>(&object), m.Inverse(), size.x / 2, size.y / 2, ToPixels(m.Apply({0, 0}))});
}

void Renderer::DrawImage(GameObject& object, const engine::Image& image, const std::string& sprite,
                         const Context& ctx, Bounds* bounds) {
    Vector2 size = object.transform().size;
    if (size.x <= 0 || size.y <= 0) return;
    if (ctx.blocks) AddHit(object, ctx.toScreen, size);

    Color color = image.color;
    if (ctx.curtain) color.a = 1;  // the fade level alone says how much it covers
    Context look = ctx;
    std::string shown = sprite;
    if (auto* button = First<engine::Button>(object)) {
        if (!button->interactable || !ctx.interactable) {
            // Not pressable: washed out towards grey.
            color = {0.55f + 0.45f * color.r * 0.5f, 0.55f + 0.45f * color.g * 0.5f, 0.55f + 0.45f * color.b * 0.5f,
                     color.a * 0.6f};
        } else if (isPressed && isPressed(&object)) {
            // A picture of the button held down, else a darker, smaller one.
            if (!shown.empty() && HasPicture(shown + "_pressed")) {
                shown += "_pressed";
            } else {
                color = {color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a};
                look.toScreen = look.toScreen * Affine::Scale(0.95f);
            }
        }
    }

    const Vector2 pixels{Length(look.toScreen.ApplyLinear({size.x, 0})), Length(look.toScreen.ApplyLinear({0, size.y}))};
    SDL_FRect window{0, 0, 1, 1};
    if (cutToScreen && !shown.empty() && (pixels.x > kCanvasWidth + 1 || pixels.y > kCanvasHeight + 1)) {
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
        const SDL_Color t = flat->second;
        const Color tinted{color.r * t.r / 255.0f, color.g * t.g / 255.0f, color.b * t.b / 255.0f, color.a * t.a / 255.0f};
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
    DrawPlaceholder(object, shown, size, look, color, bounds);
}

void Renderer::DrawPlaceholder(GameObject& object, const std::string& sprite, Vector2 size, const Context& ctx,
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
    if (scenery || pixels.x < 70 || pixels.y < 30 || HasTextNear(object) || !font || fill.a < 40) return;
    const TextEntry* label = TextTexture(Humanize(object.name), 22, 0);
    if (!label) return;
    const float scale = std::min(1.0f, (pixels.x - 8) / static_cast<float>(label->width));
    if (scale < 0.5f) return;
    const float lw = label->width * scale, lh = label->height * scale;
    // At the top edge: things in front (tables before people) cover the lower part.
    const SDL_FPoint centre = ToPixels(ctx.toScreen.Apply({0, 0}));
    const float top = centre.y - pixels.y / 2 + 6;
    const SDL_FRect dst{std::round(centre.x - lw / 2), std::round(top), lw, lh};
    const Uint8 a = fill.a;
    const SDL_FRect tag{std::round(dst.x - 4), std::round(dst.y), std::round(dst.w + 8), std::round(dst.h)};
    list.Rects(&tag, 1, SDL_Color{255, 255, 255, static_cast<Uint8>(a * 0.7f)});
    list.Copy(label->texture, dst, 0, SDL_FLIP_NONE, SDL_Color{30, 30, 36, a});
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
        if (!FitCopy(dst, source, tw, th, flip, rasterScale, SDL_FRect{0, 0, kCanvasWidth, kCanvasHeight})) return;
        angle = 0;
    }
    list.Copy(texture, dst, angle, flip, mod, source);
}

void Renderer::DrawSlider(GameObject& object, const engine::Slider& slider, const engine::Image* image, Vector2 size,
                          const Context& ctx, Bounds* bounds) {
    (void)object;
    if (size.x <= 0 || size.y <= 0) return;
    const float range = slider.maxValue - slider.minValue;
    const float t = range > 0 ? std::clamp((slider.value() - slider.minValue) / range, 0.0f, 1.0f) : 0.0f;
    const float radius = std::min(size.y / 2, 14.0f);
    // A pale track with a dark rim: an empty meter still reads as a meter.
    Shape(ctx.toScreen, size, radius, Final({0.99f, 0.94f, 0.84f, 0.95f}, ctx, false),
          Final({0.23f, 0.14f, 0.08f, 1}, ctx, false), bounds);
    if (t <= 0) return;
    // Fill from green (empty) through yellow to red (full): the colour of the danger. Past
    // the danger mark it flashes between red and a hot yellow.
    Color fill = t < 0.5f ? Color{t * 2, 0.85f, 0.2f, 1} : Color{1, 0.85f * (1 - (t - 0.5f) * 2) + 0.1f, 0.15f, 1};
    if (t >= kDangerFraction - 1e-4f && std::fmod(clock * kDangerFlashHz, 1.0f) < 0.5f) fill = {1, 0.93f, 0.35f, 1};
    const float inset = std::min(4.0f, size.y * 0.15f);
    const Vector2 full{size.x - 2 * inset, size.y - 2 * inset};
    const Vector2 inner{full.x * t, full.y};
    const Affine at = ctx.toScreen * Affine::Translation(-size.x / 2 + inset + inner.x / 2, 0);
    // The image's picture is the fill's texture, made for the full bar; the filled part of it shows.
    const Vector2 pixels{Length(ctx.toScreen.ApplyLinear({full.x, 0})), Length(ctx.toScreen.ApplyLinear({0, full.y}))};
    const int pw = std::max(1, static_cast<int>(std::lround(pixels.x)));
    const int ph = std::max(1, static_cast<int>(std::lround(pixels.y)));
    SDL_Texture* picture = image && !image->sprite.empty() ? PictureFor(image->sprite, pw, ph, {0, 0, 1, 1}, !ctx.world).texture : nullptr;
    int tw = 0, th = 0;
    if (picture && SDL_QueryTexture(picture, nullptr, nullptr, &tw, &th) == 0 && tw > 0) {
        const SDL_Rect part{0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(tw) * t))), th};
        CopyRect(picture, at, inner, Final(fill, ctx, false), nullptr, part);
        return;
    }
    Shape(at, inner, std::min(radius, inner.x / 2), Final(fill, ctx, false), SDL_Color{0, 0, 0, 0}, nullptr);
}

void Renderer::DrawText(const engine::Text& text, Vector2 size, const Context& ctx, Bounds* bounds) {
    if (text.text.empty() || !font) return;
    const SDL_Color color = Final(text.color, ctx, true);
    if (color.a == 0) return;
    const float scale = Length(ctx.toScreen.ApplyLinear({1, 0}));
    const int points = static_cast<int>(std::lround(text.fontSize * scale));
    if (points < 6) return;
    const int wrap = size.x > 0 ? static_cast<int>(std::lround(size.x * scale)) : 0;
    const TextEntry* entry = TextTexture(StripTags(text.text), std::min(points, 400), wrap);
    if (!entry) return;
    // The texture is already at its size on the canvas: map it with the object's turn only.
    const Affine unit = ctx.toScreen * Affine::Scale(1 / std::max(scale, 1e-6f));
    CopyRect(entry->texture, unit, {static_cast<float>(entry->width), static_cast<float>(entry->height)}, color, bounds);
}

void Renderer::DrawParticles(engine::ParticleSystem& system, Vector2 size, const Context& ctx) {
    const uint64_t key = KeyOf(system);
    auto& view = particles[key];
    if (!view) view = std::make_unique<ParticleView>(system.gameObject().name, Hash(system.gameObject().name) ^ static_cast<uint32_t>(key));
    view->Step(system, size, scaledDt);
    if (!dot) return;
    const float scale = Length(ctx.toScreen.ApplyLinear({1, 0}));
    const Color tint = view->Tint();
    for (const auto& p : view->Particles()) {
        const SDL_FPoint c = ToPixels(ctx.toScreen.Apply(p.position));
        const float d = ParticleView::Diameter(p) * scale;
        const SDL_Color mod = Final({tint.r, tint.g, tint.b, ParticleView::Alpha(p)}, ctx, true);
        list.Copy(dot, SDL_FRect{c.x - d / 2, c.y - d / 2, d, d}, 0, SDL_FLIP_NONE, mod);
    }
}

void Renderer::DrawBadge(const std::string& word, const Bounds& around, float alpha) {
    if (!font || alpha <= 0.01f) return;
    const TextEntry* entry = TextTexture(word, 26, 0);
    if (!entry) return;
    const float w = static_cast<float>(entry->width), h = static_cast<float>(entry->height);
    // Inside the picture's top, under its name: meters and captions sit just above people.
    const float cx = std::clamp((around.minX + around.maxX) / 2, w / 2 + 16, kCanvasWidth - w / 2 - 16);
    float top = around.maxY - around.minY > 2 * h + 50 ? around.minY + 40 : around.minY - h - 14;
    top = std::clamp(top, 8.0f, kCanvasHeight - h - 8);
    const SDL_FRect dst{std::round(cx - w / 2), std::round(top), w, h};
    const Uint8 a = Byte(alpha);
    SDL_FPoint box[4] = {{dst.x - 12, dst.y - 4}, {dst.x + w + 12, dst.y - 4}, {dst.x + w + 12, dst.y + h + 4},
                         {dst.x - 12, dst.y + h + 4}};
    const SDL_FRect back{dst.x - 12, dst.y - 4, w + 24, h + 8};
    list.Rects(&back, 1, SDL_Color{255, 255, 250, a});
    list.Outline(box, 4, SDL_Color{40, 40, 48, a});
    list.Copy(entry->texture, dst, 0, SDL_FLIP_NONE, SDL_Color{25, 25, 30, a});
}

bool Renderer::HasPicture(const std::string& sprite) {
    if (options.assetDir.empty() || sprite.empty()) return false;
    auto file = spriteFiles.find(sprite);
    if (file == spriteFiles.end()) {
        namespace fs = std::filesystem;
        SpriteFile found;
        std::error_code ec;
        for (const char* ext : {".svg", ".png"}) {
            fs::path p = fs::path(options.assetDir) / (sprite + ext);
            if (fs::is_regular_file(p, ec)) {
                found.path = p.string();
                found.svg = std::string_view(ext) == ".svg";
                break;
            }
        }
        if (found.svg) {
            // Read once; a file that cannot be read is no picture.
            SDL_RWops* rw = SDL_RWFromFile(found.path.c_str(), "rb");
            const Sint64 n = rw ? SDL_RWsize(rw) : -1;
            if (n > 0) {
                found.text.resize(static_cast<size_t>(n));
                if (SDL_RWread(rw, found.text.data(), 1, found.text.size()) != found.text.size()) found.text.clear();
            }
            if (rw) SDL_RWclose(rw);
            float box[4];
            found.cuttable = !found.text.empty() && ReadViewBox(found.text, box);
            found.hash = TextHash(found.text);
            if (found.text.empty()) {
                engine::Log::Error("Cannot read the picture " + found.path);
                found = {};
            }
        }
        file = spriteFiles.emplace(sprite, std::move(found)).first;
    }
    return !file->second.path.empty();
}

Renderer::Picture Renderer::PictureFor(const std::string& sprite, int width, int height, SDL_FRect window,
                                       bool overlay) {
    if (!HasPicture(sprite)) return {};
    width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * rasterScale)));
    height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * rasterScale)));
    const SpriteFile& file = spriteFiles[sprite];
    if (!file.svg) {
        // A bitmap is drawn as it is, scaled.
        auto cached = bitmaps.find(sprite);
        if (cached != bitmaps.end()) return {cached->second};
        SDL_Texture* texture = nullptr;
        if (SDL_Surface* surface = IMG_Load(file.path.c_str())) {
            texture = SDL_CreateTextureFromSurface(renderer, surface);
            // A flat tint (the curtain, the panels' backdrops) is drawn as a filled rectangle:
            // scaling a texture up to the screen and blending it costs the software renderer
            // several times more, and smooth scaling a screen-sized temporary surface first.
            if (const auto flat = FlatColor(surface)) flatTints[sprite] = *flat;
            SDL_FreeSurface(surface);
            if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        } else {
            engine::Log::Error("Cannot load the picture " + file.path + ": " + IMG_GetError());
        }
        bitmaps.emplace(sprite, texture);
        return {texture};
    }
    // The window asked for, in pixels of the whole picture; one that cannot be cut is made whole.
    const auto wanted = [&](float f, int side) { return std::clamp(f, 0.0f, 1.0f) * static_cast<float>(side); };
    float x0 = wanted(window.x, width), x1 = wanted(window.x + window.w, width);
    float y0 = wanted(window.y, height), y1 = wanted(window.y + window.h, height);
    if (!file.cuttable) x0 = y0 = 0, x1 = static_cast<float>(width), y1 = static_cast<float>(height);
    // An SVG made for a size near this one, holding at least that window, serves; the nearest wins.
    std::vector<Raster>& sizes = rasters[sprite];
    Raster* best = nullptr;
    float bestScore = 1e30f;
    for (Raster& r : sizes) {
        const float kx = static_cast<float>(r.width) / static_cast<float>(width);
        const float ky = static_cast<float>(r.height) / static_cast<float>(height);
        if (kx < kReuseBelow || kx > kReuseAbove || ky < kReuseBelow || ky > kReuseAbove) continue;
        constexpr float kSlack = 1;  // pixels: rounding of the window's edges
        if (static_cast<float>(r.part.x) / kx > x0 + kSlack || static_cast<float>(r.part.x + r.part.w) / kx < x1 - kSlack ||
            static_cast<float>(r.part.y) / ky > y0 + kSlack || static_cast<float>(r.part.y + r.part.h) / ky < y1 - kSlack)
            continue;
        const float score = std::fabs(std::log(kx)) + std::fabs(std::log(ky));
        if (score < bestScore) {
            bestScore = score;
            best = &r;
        }
    }
    auto holding = [](const Raster& r) {
        return Picture{r.texture, static_cast<float>(r.part.x) / static_cast<float>(r.width),
                       static_cast<float>(r.part.y) / static_cast<float>(r.height),
                       static_cast<float>(r.part.x + r.part.w) / static_cast<float>(r.width),
                       static_cast<float>(r.part.y + r.part.h) / static_cast<float>(r.height)};
    };
    if (best) {
        best->lastUsed = frame;
        return holding(*best);
    }
    // A new window reaches out to a grid of sixteenths of the screen, so that a camera moving
    // a little keeps drawing the same one.
    const float cellX = kCanvasWidth * rasterScale / 16, cellY = kCanvasHeight * rasterScale / 16;
    SDL_Rect part{0, 0, width, height};
    if (file.cuttable && (x0 > 0 || y0 > 0 || x1 < static_cast<float>(width) || y1 < static_cast<float>(height))) {
        const int px0 = std::max(0, static_cast<int>(std::floor(x0 / cellX) * cellX));
        const int py0 = std::max(0, static_cast<int>(std::floor(y0 / cellY) * cellY));
        const int px1 = std::min(width, static_cast<int>(std::ceil(std::ceil(x1 / cellX) * cellX)));
        const int py1 = std::min(height, static_cast<int>(std::ceil(std::ceil(y1 / cellY) * cellY)));
        part = {px0, py0, std::max(1, px1 - px0), std::max(1, py1 - py0)};
    }
    // A zooming camera makes a new size every few frames, a full-screen backdrop up to a
    // screenful: the sizes not drawn in this frame go first, so that no more than one of them
    // is alive at once. (This frame then differs from the last one by its new pixels anyway,
    // so nothing compares the last frame's drawing with the textures that went.)
    if (!keepTextures)
        std::erase_if(sizes, [&](const Raster& r) {
            if (r.lastUsed >= frame) return false;
            SDL_DestroyTexture(r.texture);
            return true;
        });
    // The pictures share a budget: over it, the ones drawn longest ago go (poses made ahead of
    // need first); what still does not fit is made at a smaller scale and drawn enlarged.
    double shrinkBy = 1;
    const long long need = 4LL * part.w * part.h;
    if (!keepTextures && PictureBytes() + need > Budget()) {
        MakeRoom(need, overlay);
        const long long room = std::max(0LL, Budget() - PictureBytes());
        if (room < need && !overlay) shrinkBy = std::max(kSmallestShrink, std::sqrt(static_cast<double>(room) / need));
    }
    // A texture has at most this many pixels a side: a bigger window is made at a smaller scale.
    constexpr int kMaxSide = 4096;
    shrinkBy = std::min({shrinkBy, static_cast<double>(kMaxSide) / part.w, static_cast<double>(kMaxSide) / part.h});
    // What is rasterised: the window at that scale (the raster keeps the sizes it stands for,
    // so that it goes on serving them).
    int madeWidth = width, madeHeight = height;
    SDL_Rect made = part;
    if (shrinkBy < 1) {
        const auto shrink = [k = shrinkBy](int v) { return static_cast<int>(std::floor(v * k)); };
        madeWidth = std::max(1, shrink(width));
        madeHeight = std::max(1, shrink(height));
        made.x = std::min(shrink(part.x), madeWidth - 1);
        made.y = std::min(shrink(part.y), madeHeight - 1);
        made.w = std::clamp(shrink(part.w), 1, std::min(kMaxSide, madeWidth - made.x));
        made.h = std::clamp(shrink(part.h), 1, std::min(kMaxSide, madeHeight - made.y));
    }
    // Its pixels come when the frame's walk is over, together with the frame's other new ones.
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             writeInPlace ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                             made.w, made.h);
    if (!texture) {
        engine::Log::Error("Cannot make a texture for " + file.path + ": " + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    sizes.push_back({texture, width, height, part, 4LL * made.w * made.h, frame, overlay});
    ++picturesMade;
    auto& before = madeSizes[sprite];
    if (std::find(before.begin(), before.end(), std::pair{made.w, made.h}) != before.end())
        ++picturesRemade;
    else
        before.emplace_back(made.w, made.h);
    lastNewTexture = frame;
    pending.push_back({sprite, texture, madeWidth, madeHeight, made});
    return holding(sizes.back());
}

void Renderer::MakeRoom(long long need, bool forOverlay) {
    // Oldest first, the scenery before the overlay; never one drawn in this frame (it may be
    // drawn again before the frame ends) nor one whose pixels are still to come. The scenery
    // never pushes out the overlay on screen: a panel made again smaller at every step of the
    // close-in would end up blurred.
    struct Candidate {
        uint64_t used;
        bool overlay;
        const std::string* sprite;
    };
    std::vector<Candidate> byAge;
    for (const auto& [sprite, sizes] : rasters)
        for (const Raster& r : sizes)
            if (r.lastUsed < frame && (forOverlay || !r.overlay || r.lastUsed + 1 < frame))
                byAge.push_back({r.lastUsed, r.overlay, &sprite});
    std::sort(byAge.begin(), byAge.end(), [](const Candidate& a, const Candidate& b) {
        return a.used != b.used ? a.used < b.used : a.overlay != b.overlay ? !a.overlay : *a.sprite < *b.sprite;
    });
    long long bytes = PictureBytes();
    for (const Candidate& c : byAge) {
        if (bytes + need <= Budget()) break;
        std::erase_if(rasters[*c.sprite], [&](const Raster& r) {
            if (r.lastUsed != c.used || r.overlay != c.overlay) return false;
            bytes -= r.bytes;
            SDL_DestroyTexture(r.texture);
            return true;
        });
    }
}

long long Renderer::Budget() const {
    // Set for the canvas's own size: a window drawing it at twice the scale needs four times.
    const double k = static_cast<double>(rasterScale) * rasterScale;
    return pictureBudget > std::numeric_limits<long long>::max() / 16 ? pictureBudget
                                                                       : static_cast<long long>(pictureBudget * k);
}

long long Renderer::PictureBytes() const {
    long long bytes = 0;
    for (const auto& [sprite, sizes] : rasters)
        for (const Raster& r : sizes) bytes += r.bytes;
    return bytes;
}

std::vector<Renderer::PictureInfo> Renderer::Pictures() const {
    std::vector<PictureInfo> out;
    for (const auto& [sprite, sizes] : rasters)
        for (const Raster& r : sizes) out.push_back({sprite, r.overlay, r.bytes < 4LL * r.part.w * r.part.h});
    return out;
}

void Renderer::Prefetch(const std::string& rest, const engine::Animator& animator, int width, int height) {
    if (rest.empty() || width <= 0 || height <= 0) return;
    std::vector<std::string> names;
    for (const auto& p : animator.parameters()) {
        const PoseEffect e = PoseFor(p.name);
        if (!e.suffix.empty()) names.push_back(rest + "_" + e.suffix);
    }
    for (int k = 2; k <= 8 && animator.parameters().empty(); ++k) names.push_back(rest + "_f" + std::to_string(k));
    for (const std::string& name : names)
        if (HasPicture(name) && spriteFiles[name].svg) prefetch.push_back({name, nullptr, width, height});
}

void Renderer::RunPrefetch() {
    // After the first frame, a few a frame: the first one must not wait for them.
    if (prefetch.empty() || frame < 2) return;
    long long budget = kPrefetchPixelsPerFrame;
    int pictures = kPrefetchPicturesPerFrame;
    // Made after the walk, they are in no drawing: the frame may still equal the last one.
    const uint64_t newBeforePrefetch = lastNewTexture;
    while (!prefetch.empty() && budget > 0 && pictures > 0) {
        const PendingRaster next = prefetch.back();
        prefetch.pop_back();
        const size_t before = pending.size();
        PictureFor(next.sprite, next.width, next.height);  // made now unless one near that size is there
        if (pending.size() > before) {
            budget -= static_cast<long long>(next.width) * next.height;
            --pictures;
        }
    }
    lastNewTexture = newBeforePrefetch;
    FinishPictures();
}

void Renderer::FinishPictures() {
    if (pending.empty()) return;
    // In batches of a bounded number of pixels: a scene's first frame would otherwise hold
    // every one of its pictures twice at once, as a surface and as a texture.
    for (size_t first = 0; first < pending.size();) {
        size_t end = first;
        long long pixels = 0;
        auto area = [](const PendingRaster& p) { return static_cast<long long>(p.part.w) * p.part.h; };
        while (end < pending.size() && (end == first || pixels + area(pending[end]) <= kRasterBatchPixels)) {
            pixels += area(pending[end]);
            ++end;
        }
        FinishBatch(first, end);
        first = end;
    }
    pending.clear();
}

uint64_t Renderer::CacheKey(const PendingRaster& p) {
    return PictureKey(spriteFiles[p.sprite].hash, p.width, p.height, p.part.x, p.part.y, p.part.w, p.part.h);
}

bool Renderer::FromCache(const PendingRaster& p) {
    bool opaque = false, read = false;
    if (writeInPlace) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(p.texture, nullptr, &pixels, &pitch) != 0) return false;
        read = cache.Read(CacheKey(p), p.part.w, p.part.h, pixels, pitch, opaque);
        SDL_UnlockTexture(p.texture);
    } else {
        std::vector<Uint32> pixels(static_cast<size_t>(p.part.w) * static_cast<size_t>(p.part.h));
        read = cache.Read(CacheKey(p), p.part.w, p.part.h, pixels.data(), p.part.w * 4, opaque) &&
               SDL_UpdateTexture(p.texture, nullptr, pixels.data(), p.part.w * 4) == 0;
    }
    if (read && opaque) MarkOpaque(p.texture);
    picturesReadBack += read;
    return read;
}

void Renderer::FinishBatch(size_t first, size_t end) {
    // A scene's first frame, which is what a start waits for, reads its pictures back from the
    // disk when they were kept there, and keeps those it makes.
    const bool cached = cache.Enabled() && frame <= sceneFirstFrame;
    std::vector<size_t> made;
    std::vector<RasterRequest> requests;
    for (size_t i = first; i < end; ++i) {
        const PendingRaster& p = pending[i];
        if (cached && FromCache(p)) continue;
        RasterRequest request{&spriteFiles[p.sprite].text, p.width, p.height, p.part};
        if (writeInPlace && SDL_LockTexture(p.texture, nullptr, &request.pixels, &request.pitch) != 0)
            request.pixels = nullptr;
        requests.push_back(request);
        made.push_back(i);
    }
    if (requests.empty()) return;
    std::vector<RasterResult> results = RasterizeAll(requests);
    for (size_t k = 0; k < made.size(); ++k) {
        const PendingRaster& p = pending[made[k]];
        const RasterRequest& request = requests[k];
        RasterResult& r = results[k];
        if (r.ok) {
            if (cached) {
                if (request.pixels)
                    cache.Write(CacheKey(p), p.part.w, p.part.h, request.pixels, request.pitch, r.opaque);
                else if (r.surface)
                    cache.Write(CacheKey(p), p.part.w, p.part.h, r.surface->pixels, r.surface->pitch, r.opaque);
            }
            if (r.surface) SDL_UpdateTexture(p.texture, nullptr, r.surface->pixels, r.surface->pitch);
            if (request.pixels) SDL_UnlockTexture(p.texture);
            if (r.opaque) MarkOpaque(p.texture);
            SDL_FreeSurface(r.surface);
        } else {
            // Drawn clear this once; from the next frame on, its placeholder.
            if (request.pixels) {
                for (int y = 0; y < p.part.h; ++y)
                    std::memset(static_cast<Uint8*>(request.pixels) + static_cast<size_t>(y) * request.pitch, 0,
                                static_cast<size_t>(p.part.w) * 4);
                SDL_UnlockTexture(p.texture);
            } else {
                std::vector<Uint32> clear(static_cast<size_t>(p.part.w) * static_cast<size_t>(p.part.h), 0);
                SDL_UpdateTexture(p.texture, nullptr, clear.data(), p.part.w * 4);
            }
            engine::Log::Error("Cannot rasterise the picture " + spriteFiles[p.sprite].path + ": " + r.error);
            spriteFiles[p.sprite] = {};
        }
    }
}

const Renderer::TextEntry* Renderer::TextTexture(const std::string& text, int pointSize, int wrapWidth) {
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pointSize);
    key += 'w';
    key += std::to_string(wrapWidth);
    auto it = texts.find(key);
    if (it != texts.end()) {
        it->second.lastUsed = frame;
        return it->second.texture ? &it->second : nullptr;
    }
    // A text drawn at a changing size (a caption during the close-in) keeps only its newest
    // size, unless the old one is drawn in this frame too.
    std::string& newest = newestKeyOf[text];
    if (auto old = texts.find(newest); old != texts.end() && old->second.lastUsed < frame) {
        if (old->second.texture) SDL_DestroyTexture(old->second.texture);
        texts.erase(old);
    }
    newest = key;
    lastNewTexture = frame;
    TextEntry entry;
    entry.lastUsed = frame;
    if (font && TTF_SetFontSize(font, pointSize) == 0) {
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                                       : TTF_RenderUTF8_Blended(font, text.c_str(), white);
        if (s) {
            entry.texture = SDL_CreateTextureFromSurface(renderer, s);
            entry.width = s->w;
            entry.height = s->h;
            SDL_FreeSurface(s);
            if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
    }
    it = texts.emplace(std::move(key), entry).first;
    return it->second.texture ? &it->second : nullptr;
}

void Renderer::Tidy() {
    // Once a second. Texts that change (the score, floating points) leave old textures behind:
    // drop the ones not drawn for a while, never one drawn in the previous frame, whose
    // address the comparison with that frame relies on.
    if (frame % 60 != 0) return;
    // Effects of objects that are gone (copies destroyed during play).
    auto alive = [](uint64_t key) {
        return engine::Liveness::Alive({static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key & 0xffffffffu)});
    };
    std::erase_if(particles, [&](const auto& entry) { return !alive(entry.first); });
    std::erase_if(fades, [&](const auto& entry) { return !alive(entry.first); });
    std::erase_if(poses, [&](const auto& entry) { return !alive(entry.first); });
    if (keepTextures) return;
    // A sprite drawn at two sizes at once (two copies) keeps both while they are drawn; of the
    // sizes no longer drawn only the newest stays.
    for (auto& [sprite, sizes] : rasters) {
        if (sizes.size() < 2) continue;
        uint64_t newest = 0;
        for (const Raster& r : sizes) newest = std::max(newest, r.lastUsed);
        std::erase_if(sizes, [&](const Raster& r) {
            if (r.lastUsed == newest || r.lastUsed + 1 >= frame) return false;
            SDL_DestroyTexture(r.texture);
            return true;
        });
    }
    for (auto it = texts.begin(); it != texts.end();) {
        if (it->second.lastUsed + kTextKeepFrames < frame) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(newestKeyOf, [&](const auto& entry) { return !texts.contains(entry.second); });
}

GameObject* Renderer::HitTest(float x, float y) const {
    const Vector2 p = FromPixels(x, y);
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        GameObject* object = it->object.Get();
        if (!object) continue;
        const Vector2 local = it->fromScreen.Apply(p);
        if (std::fabs(local.x) <= it->halfWidth && std::fabs(local.y) <= it->halfHeight) return object;
    }
    return nullptr;
}

std::optional<SDL_FPoint> Renderer::CentreOf(const GameObject* object) const {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if (it->object.Get() == object) return it->centre;
    return std::nullopt;
}

} // namespace sdl
