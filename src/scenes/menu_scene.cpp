// The main menu, for now a placeholder page: the title, a Start button and the fade. The
// open book with its level list, modes, share and review buttons and the walking ant come
// with the menu's own component.
#include "engine/camera.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace scenes {

using namespace engine;

void BuildMenu(Scene& scene) {
    GameObject* camera = scene.CreateObject("Main Camera");
    camera->transform().localPosition = {0, 0, -10};
    camera->AddComponent<Camera>()->orthographicSize = kOrthographicSize;

    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->transform().size = kCanvasSize;
    canvas->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::Overlay;

    Picture(canvas, "Background", "menu_book", {}, kCanvasSize);
    Label(canvas, "Title", "Sneaky Puff", {0, 300}, {1200, 160}, 120);
    Button* start = PressButton(canvas, "StartBtn", "btn_start", {0, -200}, {420, 150}, "Start");
    // Until the menu can select a level, Start opens the first one.
    start->persistentListeners.push_back([] { SceneManager::LoadScene(1); });
    BuildFade(canvas);
}

} // namespace scenes
