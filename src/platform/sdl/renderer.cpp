// The scene walk and its drawing. Order matters in three places: world canvases are drawn
// before overlays (the HUD is always on top), an object's own picture before its children,
// and a character's word bubble after its whole subtree so nothing covers it.
//
// The renderer is in parts, each named for what it does:
//   renderer.cpp            the frame: finding the canvases, the camera and the light, the walk
//                           down the hierarchy (fades, poses, badges), tidying old effects
//   renderer_draw.cpp       drawing one thing: an image, a placeholder, a shape, a slider, a text,
//                           particles, a badge, as calls in the frame's draw list
//   renderer_pictures.cpp   the pictures: finding a sprite's file, one near the size asked for, the
//                           budget they share, rasterising a frame's new ones, the kept ones on disk
//   renderer_prefetch.cpp   pose pictures made a few a frame ahead of need
//   renderer_text.cpp       text textures, one a text and size
//   renderer_hits.cpp       where things were drawn: what a point presses, where an object is
//   renderer_parts.h        small pieces they share
#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/ui.h"
#include "platform/sdl/assets.h"
#include "platform/sdl/renderer_parts.h"

namespace sdl {

using engine::GameObject;
using engine::Vector2;
using namespace render;

namespace {

constexpr float kFadeSeconds = 1.0f;        // a full fade out or in
constexpr float kPulseSeconds = 1.2f;       // how long a trigger's word shows
constexpr uint64_t kTextKeepFrames = 120;   // an unused text texture lives this long
// Drafts made again in full in a frame after a quick first one: about a screenful's worth.
constexpr long long kRefinePixelsPerFrame = 2'000'000;
// Below this, a window too small to play in, pictures are made at this scale and shrunk.
constexpr float kSmallestScale = 0.125f;
constexpr SDL_Color kBackdrop{24, 24, 30, 255};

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
            // A soft puff with a darker rim, so a cloud of them reads on any shirt or wall.
            const float a = std::clamp((1.0f - r) * 2.5f, 0.0f, 1.0f);
            const Uint8 v = Byte(1.0f - 0.45f * std::clamp((r - 0.55f) / 0.3f, 0.0f, 1.0f));
            px[y * (s->pitch / 4) + x] = (static_cast<Uint32>(Byte(std::sqrt(a))) << 24) | (static_cast<Uint32>(v) << 16) |
                                         (static_cast<Uint32>(v) << 8) | v;
        }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

} // namespace

CanvasShape CanvasFor(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    const double aspect = std::clamp(static_cast<double>(windowWidth) / windowHeight, 4.0 / 3.0, 21.0 / 9.0);
    if (aspect >= 16.0 / 9.0) return {static_cast<int>(std::lround(kCanvasHeight * aspect)), kCanvasHeight};
    return {kCanvasWidth, static_cast<int>(std::lround(kCanvasWidth / aspect))};
}

Vector2 AnchoredOffset(Vector2 p, CanvasShape canvas) {
    constexpr float kNotchInset = 72;  // canvas pixels kept clear at a phone's long sides
    const float spareX = static_cast<float>(canvas.width - kCanvasWidth) / 2;
    const float spareY = static_cast<float>(canvas.height - kCanvasHeight) / 2;
    const float inset = canvas.width > 2 * canvas.height ? std::min(spareX, kNotchInset) : 0.0f;
    Vector2 by{0, 0};
    if (std::fabs(p.x) > kCanvasWidth / 4.0f) by.x = std::copysign(spareX - inset, p.x);
    if (std::fabs(p.y) > kCanvasHeight / 4.0f) by.y = std::copysign(spareY, p.y);
    return by;
}

void Renderer::Place(Placed::Kind kind, const GameObject& object, const Bounds& box, float alpha, bool world,
                     bool scenery) {
    if (!recordLayout || box.Empty()) return;
    placed.push_back({kind, &object, SDL_FRect{box.minX, box.minY, box.maxX - box.minX, box.maxY - box.minY}, alpha,
                      world, scenery});
}

Affine Renderer::KeptOnScreen(const Affine& toScreen, Vector2 size) const {
    constexpr float kMargin = 16;
    Area box{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vector2 corner : {Vector2{-size.x / 2, -size.y / 2}, Vector2{size.x / 2, size.y / 2},
                                 Vector2{-size.x / 2, size.y / 2}, Vector2{size.x / 2, -size.y / 2}}) {
        const Vector2 p = toScreen.Apply(corner);
        box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x), std::max(box.maxY, p.y)};
    }
    const float w = box.maxX - box.minX, h = box.maxY - box.minY;
    const float hw = static_cast<float>(screenCanvas.width) / 2 - kMargin;
    const float hh = static_cast<float>(screenCanvas.height) / 2 - kMargin;
    if (w > 2 * hw || h > 2 * hh) return toScreen;  // bigger than the screen: nothing to keep it in
    float dx = 0, dy = 0;
    if (box.minX < -hw) dx = -hw - box.minX;
    if (box.maxX > hw) dx = hw - box.maxX;
    if (box.minY < -hh) dy = -hh - box.minY;
    if (box.maxY > hh) dy = hh - box.maxY;
    // Off a control it overlaps: up above it when there is room, else sideways towards the middle.
    for (const Area& c : controlsLastFrame) {
        const Area b{box.minX + dx, box.minY + dy, box.maxX + dx, box.maxY + dy};
        if (b.maxX <= c.minX || b.minX >= c.maxX || b.maxY <= c.minY || b.minY >= c.maxY) continue;
        if (c.maxY + kMargin + h <= hh)
            dy += c.maxY + kMargin - b.minY;
        else if ((c.minX + c.maxX) / 2 > 0)
            dx += c.minX - kMargin - b.maxX;
        else
            dx += c.maxX + kMargin - b.minX;
    }
    if (dx == 0 && dy == 0) return toScreen;
    return Affine::Translation(dx, dy) * toScreen;
}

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
    const std::string fontPath = options.fontPath.empty() ? AssetPath(options.assetDir, kDisplayFont) : options.fontPath;
    SDL_RWops* fontFile = fontPath.empty() ? nullptr : SDL_RWFromFile(fontPath.c_str(), "rb");
    font = fontFile ? TTF_OpenFontRW(fontFile, 1, 32) : nullptr;
    if (!font)
        engine::Log::Error("Cannot open the font " + (fontPath.empty() ? std::string(kDisplayFont) : fontPath) + ": " +
                           TTF_GetError() + "; texts are not drawn");
    if (font) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    dot = MakeDot(renderer);
    // The software renderer's textures are plain memory: pictures are rasterised straight into
    // them, with no second copy of their pixels on the way.
    SDL_RendererInfo info;
    writeInPlace = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer))
        if (SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888) opaqueFormat = SDL_PIXELFORMAT_RGB888;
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

void Renderer::DeviceReset() {
    SceneChanged();  // lets go of every picture and text, and of the drawing that refers to them
    if (dot) SDL_DestroyTexture(dot);
    dot = MakeDot(renderer);
}

void Renderer::Build(engine::Engine& engine, const PressedFn& pressed) {
    ++frame;
    isPressed = pressed;
    scaledDt = static_cast<float>(engine.deltaTime);
    unscaledDt = static_cast<float>(engine.unscaledDeltaTime);
    clock += scaledDt;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    rasterScale = std::clamp(std::min(sx, sy), atCanvasSize ? 1.0f : kSmallestScale, 4.0f);
    Tidy();
    refineLeft = kRefinePixelsPerFrame * 4;
    list.Clear();
    list.SetClearColor(kBackdrop);
    hits.clear();
    placed.clear();
    watchedMost = 0;
    dimmedThisFrame = false;
    tutorialDimmed = false;
    tapTargets.clear();
    controlsLastFrame.swap(controlsDrawn);
    controlsDrawn.clear();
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
            finder.Visit(*root);  // its canvases, or else only its cameras and lights
            if (!HasCanvasBelow(*root)) layers.push_back({root.get(), false, true, 0});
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

    DrawTapHands();
    DrawDangerGlow();
    FinishPictures();
    RunPrefetch();
    unchanged = lastNewTexture != frame && list == previous;
    previous = list;
}

void Renderer::Walk(GameObject& object, Context ctx, Bounds* bounds, bool screenRoot) {
    if (!object.activeSelf()) return;
    const bool anchored = ctx.anchors;
    ctx.anchors = false;
    ctx.fillsScreen = screenRoot;
    if (!screenRoot) {
        const auto& t = object.transform();
        engine::Vector3 at = t.localPosition;
        if (anchored) {
            const Vector2 by = AnchoredOffset({at.x, at.y}, screenCanvas);
            at.x += by.x;
            at.y += by.y;
            // A layout of the whole design canvas in one (a panel, the HUD, a curtain).
            ctx.fillsScreen = std::fabs(t.size.x - kCanvasWidth) < 1 && std::fabs(t.size.y - kCanvasHeight) < 1 &&
                              std::fabs(at.x) < 1 && std::fabs(at.y) < 1;
        }
        ctx.toScreen = ctx.toScreen * Affine::FromLocal(at, t.localRotation, t.localScale);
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
    // A word bubble in the world stays whole on the screen and clear of the controls, whichever
    // way its speaker sits or the close-in zooms.
    if (ctx.world && image && text && image->enabled && text->enabled && !text->text.empty())
        ctx.toScreen = KeptOnScreen(ctx.toScreen, object.transform().size);
    // A screen layout without a picture of its own (the HUD) spreads its children to the edges;
    // one with a picture (a panel on its dimmed backdrop, the menu's book) keeps them centred.
    ctx.anchors = ctx.fillsScreen && !(image && image->enabled) && !ctx.world;
    if (group && group->enabled) {
        ctx.alpha *= group->alpha;
        ctx.blocks = ctx.blocks && group->blocksRaycasts;
        ctx.interactable = ctx.interactable && group->interactable;
    }

    if (anchored && image && image->enabled && image->sprite.starts_with("text_")) {
        // The praise's own presentation: a pop past its size and back, a while up, a fade out.
        constexpr float kPop = 0.25f, kHold = 1.4f, kFade = 0.5f;
        PraiseState& p = praises[KeyOf(*image)];
        if (p.lastFrame + 1 != frame || p.sprite != image->sprite) p.age = 0;
        else p.age += unscaledDt;
        p.lastFrame = frame;
        p.sprite = image->sprite;
        if (p.age >= kHold + kFade) return;
        const float pop = p.age < kPop ? 0.4f + 0.72f * std::sin(p.age / kPop * 2.0f) : 1.0f;
        ctx.toScreen = ctx.toScreen * Affine::Scale(std::max(0.4f, pop));
        if (p.age > kHold) ctx.alpha *= 1 - (p.age - kHold) / kFade;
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
        if (bounds) bounds->Merge(subtree);
    }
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

} // namespace sdl
