/*
 * Carries one parsed script line to the pointer router. RouteScriptInput passes a key on by its
 * name; for the other kinds ResolveScriptControl first turns the name into an object, and the kind
 * then picks the router call. A name that leads nowhere comes back as false with a message in
 * error.
 */
#include "platform/record/script_input.h"

#include "core/scriptable.h"

engine::GameObject* ResolveScriptControl(engine::Engine& engine, std::string_view name) {
    if (Inspectable* inspectable = FindInspectable())
        if (engine::GameObject* control = inspectable->ControlByField(name)) return control;
    if (engine::Scene* scene = engine.ActiveScene())
        if (engine::GameObject* object = scene->FindAnywhere(name)) return object;
    if (engine::GameObject* object = engine.PersistentScene().FindAnywhere(name)) return object;
    // A path from a root picks one of several objects of a name.
    if (name.find('/') == std::string_view::npos) return nullptr;
    // Reached only when the name has a slash and no lookup above matched it as a whole.
    if (engine::Scene* scene = engine.ActiveScene())
        if (engine::GameObject* object = scene->Find(name)) return object;
    return engine.PersistentScene().Find(name);
}

std::string SceneLabel(engine::Engine& engine) {
    engine::Scene* scene = engine.ActiveScene();
    return scene ? "scene " + scene->name : std::string("no scene");
}

bool RouteScriptInput(PointerRouter& router, engine::Engine& engine, const ScriptCommand& command, std::string& error) {
    using Kind = ScriptCommand::Kind;
    if (command.kind == Kind::Key) {
        if (router.ScriptKey(command.name)) return true;
        error = "unknown key \"" + command.name + "\" (the keys are " + router.KnownKeys() + ")";
        return false;
    }
    engine::GameObject* control = ResolveScriptControl(engine, command.name);
    if (!control) {
        error = "no control named \"" + command.name + "\" in " + SceneLabel(engine) +
                " (neither an object nor a field of its controller or menu)";
        return false;
    }
    // Whatever kind is left over ends as a click, so a caller must handle Call, Dump, End,
    // FrameTime and CloseAd itself and not send them here.
    if (command.kind == Kind::Down)
        router.ScriptDown(control);
    else if (command.kind == Kind::Up)
        router.ScriptUp(control);
    else if (command.kind == Kind::Release)
        router.ScriptRelease(control);
    else
        router.ScriptClick(control);
    return true;
}
