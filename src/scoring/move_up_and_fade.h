// The floating points text ("+30") of a score award: a copy of a template that drifts up and
// to the right and fades out over 0.8 s, then destroys itself.
#pragma once
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui.h"

class MoveUpAndFade : public engine::ComponentOf<MoveUpAndFade> {
public:
    void Start() override;
    void Update() override;
    // Fades the text out frame by frame, then destroys the whole floating text.
    engine::Routine FadeTextToFullAlpha();

    const char* TypeName() const override { return "MoveUpAndFade"; }

private:
    engine::Vector3 targetPos;
    engine::Text* text = nullptr;
};
