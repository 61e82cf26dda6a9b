// The three level controller classes: one play core (LevelController), three names, each with
// its own `Instance` and its cast. What else differs between their levels is the levels' rules.
#pragma once
#include <memory>

#include "level/level_controller.h"

// Levels 1 (restaurant) and 2 (pools); `level` selects which.
class GameManager final : public LevelController {
public:
    GameManager() : LevelController(WatchKind::Seated) {}
    static inline engine::Weak<GameManager> Instance;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<GameManager>(*this); }
    const char* TypeName() const override { return "GameManager"; }
protected:
    void Register() override;
};

// Level 3, the zoo.
class GameManagerLevel3 final : public LevelController {
public:
    GameManagerLevel3() : LevelController(WatchKind::Zoo) { level = 3; }
    static inline engine::Weak<GameManagerLevel3> Instance;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<GameManagerLevel3>(*this); }
    const char* TypeName() const override { return "GameManagerLevel3"; }
protected:
    void Register() override;
};

// Level 4, the office.
class GameManagerLevel4 final : public LevelController {
public:
    GameManagerLevel4() : LevelController(WatchKind::Supervisor) { level = 4; }
    static inline engine::Weak<GameManagerLevel4> Instance;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<GameManagerLevel4>(*this); }
    const char* TypeName() const override { return "GameManagerLevel4"; }
protected:
    void Register() override;
};
