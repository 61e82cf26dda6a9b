// A script's input lines (`down`, `up`, `click`, `key`), the same in `simulate` and in the
// window: a control is named by the controller or menu field that holds it, else by its
// object's name (hidden ones too), in the active scene and then among the objects kept across
// loads, else by its path from a root ("Canvas/PausePanel/Button"); the line goes through the
// front end's PointerRouter.
#pragma once
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "platform/record/pointer_router.h"
#include "platform/record/script_reader.h"

engine::GameObject* ResolveScriptControl(engine::Engine& engine, std::string_view name);

// "scene Level1", or "no scene".
std::string SceneLabel(engine::Engine& engine);

// Queues one input line. False (with `error` set, without the line number) when it names no
// control of the scene or an unknown key.
bool RouteScriptInput(PointerRouter& router, engine::Engine& engine, const ScriptCommand& command, std::string& error);
