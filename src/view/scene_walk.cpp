// The scene walk. Order matters in three places: world canvases come before overlays (the HUD
// is always on top), an object's own picture before its children, and a character's word
// bubble after its whole canvas so that nothing covers it.
#include "view/scene_walk.h"

#include <algorithm>
#include <cmath>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/front_end_hints.h"
#include "engine/particles.h"
#include "engine/ui.h"
#include "view/canvas.h"

namespace view {

using engine::GameObject;
using engine::Vector2;

namespace {

constexpr float kFadeSeconds = 1.0f;   // a full fade out or in
constexpr float kPulseSeconds = 1.2f;  // how long a trigger's word shows

template <class T>
T* First(const GameObject& object) {
    for (auto& c : object.components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class Id>
uint64_t LiveKey(Id id) {
    return (static_cast<uint64_t>(id.slot) << 32) | id.generation;
}

uint64_t KeyOf(const engine::Component& c) { return LiveKey(c.LivenessId()); }

uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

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

// Pose pictures a character may show, by its animator's parameters, or its loop's frames.
std::vector<std::string> PosePictures(const std::string& rest, const engine::Animator& animator) {
    std::vector<std::string> names;
    for (const auto& p : animator.parameters()) {
        const PoseEffect e = PoseFor(p.name);
        if (!e.suffix.empty()) names.push_back(rest + "_" + e.suffix);
    }
    for (int k = 2; k <= 8 && animator.parameters().empty(); ++k) names.push_back(rest + "_f" + std::to_string(k));
    return names;
}

} // namespace

void SceneWalk::SceneChanged() {
    targets.Clear();
    particles.clear();
    fades.clear();
    poses.clear();
    aheadOfNeed.clear();
    lastSceneEndedCovered = lastFadeLevel > 0.5f;
}

const Frame& SceneWalk::Build(engine::Engine& engine, PictureShelf& pictures) {
    ++frameCount;
    shelf = &pictures;
    scaledDt = static_cast<float>(engine.deltaTime);
    unscaledDt = static_cast<float>(engine.unscaledDeltaTime);
    clock += scaledDt;
    Tidy();
    frame.items.clear();
    frame.prefetch.clear();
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

    frame.light = {1, 1, 1, 1};
    if (sceneLight) {
        const float k = std::clamp(sceneLight->intensity, 0.0f, 1.0f);
        frame.light = {sceneLight->color.r * k, sceneLight->color.g * k, sceneLight->color.b * k, 1};
    }
    // World canvases: the camera shows orthographicSize world units above and below its centre.
    Affine view;
    {
        float ortho = camera ? camera->orthographicSize : 5.05f;
        frame.cameraOrtho = ortho;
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
        Walk(*layer.root, ctx, !layer.world && !layer.loose);
        frame.items.insert(frame.items.end(), puffs.begin(), puffs.end());
        puffs.clear();
        for (const PendingBadge& b : badges) {
            DrawItem item;
            item.kind = DrawItem::Kind::Badge;
            item.sprite = b.word;
            item.first = b.group;
            item.alpha = b.alpha;
            frame.items.push_back(std::move(item));
        }
        badges.clear();
    }
    targets.Collect(frame);
    return frame;
}

bool SceneWalk::Fade(engine::Animator& animator, Context& ctx) {
    const engine::FrontEndHints& hints = engine::GameFrontEnd();
    FadeState& f = fades[KeyOf(animator)];
    if (animator.enabled) {
        if (animator.ConsumeTrigger(hints.curtainCover)) {
            f.target = 1;
            f.fresh = false;
        }
        if (animator.ConsumeTrigger(hints.curtainUncover)) {
            // A scene that opens by uncovering the screen starts covered when the last one
            // ended covered (or when it is the first one): the fade runs on across the load.
            if (f.fresh && (lastSceneEndedCovered || frameCount <= 2)) f.level = 1;
            f.target = 0;
            f.fresh = false;
        }
        f.level = engine::MoveTowards(f.level, f.target, unscaledDt / kFadeSeconds);
    }
    lastFadeLevel = std::max(lastFadeLevel, f.level);
    if (f.level <= 0.001f) return false;  // an open curtain is neither seen nor pressed
    ctx.alpha *= f.level;
    ctx.curtain = true;
    return true;
}

const std::string& SceneWalk::Pose(GameObject& object, engine::Animator& animator, const engine::Image* image,
                                   Context& ctx, std::string& badge) {
    PoseState& st = poses[KeyOf(animator)];
    const std::string current = image ? image->sprite : std::string();
    if (st.phase == 0) {
        st.phase = static_cast<float>(Hash(object.name) % 1000) / 1000.0f * 6.28f;
        st.rest = st.lastSprite = st.shown = current;
        st.loops = animator.parameters().empty();
        const Vector2 size = object.transform().size;
        const int width = static_cast<int>(std::lround(Length(ctx.toScreen.ApplyLinear({size.x, 0}))));
        const int height = static_cast<int>(std::lround(Length(ctx.toScreen.ApplyLinear({0, size.y}))));
        if (!current.empty() && width > 0 && height > 0)
            frame.prefetch.push_back({PosePictures(current, animator), width, height});
    }
    // The game setting a picture itself (a lifted leg, a turned head) is shown as it is.
    const bool setByGame = current != st.lastSprite;
    st.lastSprite = current;
    if (animator.enabled) {
        if (setByGame && st.loops) st.rest = current;
        for (const auto& p : animator.parameters())
            if (p.type == engine::AnimatorParameterType::Trigger && animator.ConsumeTrigger(p.name)) {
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
            while (frames < 8 && shelf->HasPicture(st.rest + "_f" + std::to_string(frames + 1))) ++frames;
            const int at = static_cast<int>(st.phase / kLoopFrameSeconds) % frames;
            st.look = {at == 0 ? st.rest : st.rest + "_f" + std::to_string(at + 1), 0, {1, 1, 1, 1}, {}};
        } else {
            st.look = LookOf(animator, st.rest, st.sticky, st.pulse > 0 ? st.pulseName : std::string(),
                             [this](const std::string& sprite) { return shelf->HasPicture(sprite); });
        }
        st.shown = st.look.sprite;
    } else if (setByGame || st.loops) {
        // Disabled: frozen in its last pose, unless the game puts a picture of its own
        // (a loop stops on its rest picture).
        st.shown = current;
    }
    // A gentle bob says the animator runs (a disabled one freezes mid-bob). It moves the
    // picture rather than turning it: upright pictures are far cheaper to fill.
    const float bob = st.loops ? 0.0f : 3.0f * std::sin(st.phase * 3.14159f);
    const float since = kPulseSeconds - st.pulse;
    const float bounce = st.pulse > 0 && since < 0.3f ? 1 + 0.06f * std::sin(since / 0.3f * 3.14159f) : 1;
    ctx.toScreen = ctx.toScreen * Affine::Translation(0, bob) * Affine::RotationDegrees(st.look.tiltDegrees) *
                   Affine::Scale(bounce);
    ctx.tint = {ctx.tint.r * st.look.tint.r, ctx.tint.g * st.look.tint.g, ctx.tint.b * st.look.tint.b, 1};
    badge = st.look.badge;
    if (st.pulse > 0 && !st.pulseWord.empty()) badge += (badge.empty() ? "" : " \xC2\xB7 ") + st.pulseWord;
    return st.shown;
}

void SceneWalk::AheadOfNeed(const GameObject& object, const Affine& toScreen) {
    for (const auto& c : object.components()) {
        const auto* image = dynamic_cast<const engine::Image*>(c.get());
        if (!image || !image->enabled || image->sprite.empty()) continue;
        const Vector2 size = object.transform().size;
        const int width = static_cast<int>(std::lround(Length(toScreen.ApplyLinear({size.x, 0}))));
        const int height = static_cast<int>(std::lround(Length(toScreen.ApplyLinear({0, size.y}))));
        if (width > 0 && height > 0) frame.prefetch.push_back({{image->sprite}, width, height, true, true});
    }
    for (const auto& child : object.children()) {
        const auto& t = child->transform();
        AheadOfNeed(*child, toScreen * Affine::FromLocal(t.localPosition, t.localRotation, t.localScale));
    }
}

void SceneWalk::Walk(GameObject& object, Context ctx, bool screenRoot) {
    if (!object.activeSelf()) {
        // A panel that shows later, laid out as it will be: at its anchored place on this screen.
        if (!ctx.world && !screenRoot && aheadOfNeed.insert(LiveKey(object.LivenessId())).second) {
            const auto& t = object.transform();
            engine::Vector3 at = t.localPosition;
            if (ctx.anchors) {
                const Vector2 by = AnchoredOffset({at.x, at.y}, screenCanvas, screenSafeArea);
                at.x += by.x;
                at.y += by.y;
            }
            AheadOfNeed(object, ctx.toScreen * Affine::FromLocal(at, t.localRotation, t.localScale));
        }
        return;
    }
    const bool anchored = ctx.anchors;
    ctx.anchors = false;
    ctx.fillsScreen = screenRoot;
    if (!screenRoot) {
        const auto& t = object.transform();
        engine::Vector3 at = t.localPosition;
        if (anchored) {
            const Vector2 by = AnchoredOffset({at.x, at.y}, screenCanvas, screenSafeArea);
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

    const std::string& popUp = engine::GameFrontEnd().popUpSpritePrefix;
    if (anchored && image && image->enabled && !popUp.empty() && image->sprite.starts_with(popUp)) {
        // A pop-up's own presentation: a pop past its size and back, a while up, a fade out.
        constexpr float kPop = 0.25f, kHold = 1.4f, kFade = 0.5f;
        PopUpState& p = popUps[KeyOf(*image)];
        if (p.lastFrame + 1 != frameCount || p.sprite != image->sprite) p.age = 0;
        else p.age += unscaledDt;
        p.lastFrame = frameCount;
        p.sprite = image->sprite;
        if (p.age >= kHold + kFade) return;
        const float pop = p.age < kPop ? 0.4f + 0.72f * std::sin(p.age / kPop * 2.0f) : 1.0f;
        ctx.toScreen = ctx.toScreen * Affine::Scale(std::max(0.4f, pop));
        if (p.age > kHold) ctx.alpha *= 1 - (p.age - kHold) / kFade;
    }

    std::string badge;
    const std::string* shownSprite = nullptr;  // a pose's picture instead of the image's own
    float badgeAlpha = 1;
    if (animator) {
        if (IsFadeAnimator(*animator)) {
            if (!Fade(*animator, ctx)) return;
        } else {
            shownSprite = &Pose(object, *animator, image, ctx, badge);
            badgeAlpha = ctx.alpha;
        }
    }
    const size_t first = frame.items.size();

    DrawItem item;
    item.object = &object;
    item.ctx = ctx;
    item.size = object.transform().size;
    const Vector2 size = item.size;
    const bool sliding = slider && slider->enabled;
    if (image && image->enabled && !sliding) {
        DrawItem picture = item;
        picture.kind = DrawItem::Kind::Image;
        picture.sprite = shownSprite ? *shownSprite : image->sprite;
        picture.color = image->color;
        // A picture that carries its own words (a score's points on their chip) fades with
        // them, staying solid while they are more than half there: they read on it to the end.
        if (text && text->enabled) picture.color.a *= std::min(1.0f, 2 * text->color.a);
        picture.name = object.name;
        picture.button = button != nullptr;
        picture.buttonInteractable = button && button->interactable;
        for (auto& child : object.children()) picture.labelled = picture.labelled || First<engine::Text>(*child);
        picture.textNear = text != nullptr;
        for (auto& child : object.children())
            picture.textNear = picture.textNear || (child->activeSelf() && First<engine::Text>(*child));
        frame.items.push_back(std::move(picture));
    } else if (((button && ctx.blocks) || sliding) && size.x > 0 && size.y > 0) {
        DrawItem hit = item;  // a button without a picture is still pressable
        hit.kind = DrawItem::Kind::Hit;
        frame.items.push_back(std::move(hit));
    }
    if (sliding) {
        DrawItem bar = item;
        bar.kind = DrawItem::Kind::Slider;
        const float range = slider->maxValue - slider->minValue;
        bar.fill = range > 0 ? std::clamp((slider->value() - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
        // A meter in the world (a watcher's) filling past a third throbs, faster and larger the
        // fuller it is.
        if (ctx.world && bar.fill > 0.35f) {
            const float t = bar.fill;
            bar.ctx.toScreen = bar.ctx.toScreen *
                               Affine::Scale(1 + 0.18f * t * (0.5f + 0.5f * std::sin(clock * 6.2832f * (1.5f + 2 * t))));
        }
        if (image && image->enabled) bar.sprite = image->sprite;
        frame.items.push_back(std::move(bar));
    }
    if (text && text->enabled) {
        DrawItem words = item;
        words.kind = DrawItem::Kind::Text;
        words.words = text->text;
        words.fontSize = text->fontSize;
        words.color = text->color;
        frame.items.push_back(std::move(words));
    }
    if (system && system->enabled) {
        DrawItem puff = item;
        puff.kind = DrawItem::Kind::Particles;
        const uint64_t key = KeyOf(*system);
        auto& view = particles[key];
        if (!view) view = std::make_unique<ParticleView>(object.name, Hash(object.name) ^ static_cast<uint32_t>(key));
        view->Step(*system, item.size, scaledDt);
        puff.puffs = view.get();
        puffs.push_back(std::move(puff));
    }

    for (size_t i = 0; i < object.children().size(); ++i) Walk(*object.children()[i], ctx, false);

    if (!badge.empty()) {
        DrawItem end = item;
        end.kind = DrawItem::Kind::Group;
        end.first = first;
        end.at = ctx.toScreen.Apply({0, 0});
        badges.push_back({badge, frame.items.size(), badgeAlpha});
        frame.items.push_back(std::move(end));
    }
}

Affine SceneWalk::KeptOnScreen(const Affine& toScreen, Vector2 size) const {
    constexpr float kMargin = 16;
    using Area = PictureShelf::Area;
    Area box{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vector2 corner : {Vector2{-size.x / 2, -size.y / 2}, Vector2{size.x / 2, size.y / 2},
                                 Vector2{-size.x / 2, size.y / 2}, Vector2{size.x / 2, -size.y / 2}}) {
        const Vector2 p = toScreen.Apply(corner);
        box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x), std::max(box.maxY, p.y)};
    }
    const float w = box.maxX - box.minX, h = box.maxY - box.minY;
    // The screen less the margin, and less the safe area where it reaches further.
    const SafeArea& safe = screenSafeArea;
    const float left = -static_cast<float>(screenCanvas.width) / 2 + std::max(kMargin, safe.left);
    const float right = static_cast<float>(screenCanvas.width) / 2 - std::max(kMargin, safe.right);
    const float bottom = -static_cast<float>(screenCanvas.height) / 2 + std::max(kMargin, safe.bottom);
    const float top = static_cast<float>(screenCanvas.height) / 2 - std::max(kMargin, safe.top);
    if (w > right - left || h > top - bottom) return toScreen;  // bigger than the screen: nothing to keep it in
    float dx = 0, dy = 0;
    if (box.minX < left) dx = left - box.minX;
    if (box.maxX > right) dx = right - box.maxX;
    if (box.minY < bottom) dy = bottom - box.minY;
    if (box.maxY > top) dy = top - box.maxY;
    // Off a control it overlaps: up above it when there is room, else sideways towards the middle.
    for (const Area& c : shelf->ControlsLastFrame()) {
        const Area b{box.minX + dx, box.minY + dy, box.maxX + dx, box.maxY + dy};
        if (b.maxX <= c.minX || b.minX >= c.maxX || b.maxY <= c.minY || b.minY >= c.maxY) continue;
        if (c.maxY + kMargin + h <= top)
            dy += c.maxY + kMargin - b.minY;
        else if ((c.minX + c.maxX) / 2 > 0)
            dx += c.minX - kMargin - b.maxX;
        else
            dx += c.maxX + kMargin - b.minX;
    }
    if (dx == 0 && dy == 0) return toScreen;
    return Affine::Translation(dx, dy) * toScreen;
}

void SceneWalk::Tidy() {
    // Once a second: the states of objects that are gone (copies destroyed during play).
    if (frameCount % 60 != 0) return;
    auto alive = [](uint64_t key) {
        return engine::Liveness::Alive({static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key & 0xffffffffu)});
    };
    std::erase_if(particles, [&](const auto& entry) { return !alive(entry.first); });
    std::erase_if(fades, [&](const auto& entry) { return !alive(entry.first); });
    std::erase_if(poses, [&](const auto& entry) { return !alive(entry.first); });
}

} // namespace view
