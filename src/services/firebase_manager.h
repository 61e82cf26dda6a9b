// The analytics hook holder: the game's six named analytics events. The hooks send and store
// nothing; callers reach the holder through `Instance` and skip the hook when none is
// registered. One lives in each level scene.
#pragma once
#include <string>

#include "engine/object.h"

class FirebaseManager : public engine::ComponentOf<FirebaseManager> {
public:
    static inline engine::Weak<FirebaseManager> Instance;

    // The first holder created while none is alive registers; any other stays unregistered.
    void Awake() override;

    void LogHowToPlayMainMenuClickedEvent() {}
    void LogHowToPlayPauseMenuClickedEvent() {}
    void LogLevelsMainMenuClickedEvent() {}
    void LogShareButtonClickedEvent() {}
    void LogLevelCompletionEvent(std::string /*level*/) {}
    void RestartButtonClickedEvent() {}

    const char* TypeName() const override { return "FirebaseManager"; }
};
