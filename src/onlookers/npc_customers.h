// A customer's line of dialogue on screen. Nothing in play calls it; a scene may bind a
// control or an event to SetText to change what a customer says.
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/ui.h"

// Sits on a customer's user-interface object; `diallogueText` is the text it writes into.
class NPCCustomers final : public engine::ComponentOf<NPCCustomers> {
public:
    engine::Text* diallogueText = nullptr;
    bool caughtInAct = false;  // set by the scene; play does not read it

    void SetText(std::string text);

    const char* TypeName() const override { return "NPCCustomers"; }
};
