// The speech bubble of levels 1 and 2: the one bubble of a scene, moved next to whoever
// speaks, showing the written form of the remark or verdict just voiced. It grows in over
// 0.3 s; a remark clears itself 2 s later, a verdict stays. It owns the game's caption lines.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/caption_lines.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui.h"

// Lives on the bubble's own object, which also carries the text it writes into. The level
// controller holds it as `characterCaption` (may be absent: then no caption shows).
class CharacterCaption final : public engine::ComponentOf<CharacterCaption> {
public:
    enum class CharacterCaptionType : int32_t { BlackMale = 0, Female = 1, Waitress = 2 };
    enum class CharacterState : int32_t { None = 0, Detected = 1, Busted = 2 };
    using Lines = std::array<std::string, 6>;

    // Line i of a remark table goes with voice clip i, line i of a verdict table with clip i + 6.
    Lines blackMaleSuspicious = Copy(captions::kBlackMaleSuspicious);
    Lines blackMaleBusted = Copy(captions::kBlackMaleBusted);
    Lines femaleSuspicious = Copy(captions::kFemaleSuspicious);
    Lines femaleBusted = Copy(captions::kFemaleBusted);
    Lines waitressSuspicious = Copy(captions::kWaitressSuspicious);
    Lines waitressBusted = Copy(captions::kWaitressBusted);

    engine::TextMesh* placeHolder = nullptr;    // taken from the own object when it wakes
    engine::Transform* rectTransform = nullptr;  // likewise
    std::string currentText;
    float animationDuration = 0.3f;
    CharacterState currentCaptionState = CharacterState::None;

    void Awake() override;
    // Pops the bubble up at a world position (x, y) with line `soundIndex` (0 to 5) of the
    // speaker's table for `state`; None shows the current text again.
    void Play(engine::Vector2 position, CharacterCaptionType characterType, CharacterState state,
              int32_t soundIndex);
    engine::Routine PopIn();
    static constexpr engine::RoutineName kPopIn{"PopIn"};  // started and stopped by name

    const char* TypeName() const override { return "CharacterCaption"; }

private:
    static Lines Copy(const captions::Lines& from) {
        Lines lines;
        for (size_t i = 0; i < lines.size(); ++i) lines[i] = std::string(from[i]);
        return lines;
    }
    const Lines* TableFor(CharacterCaptionType type, CharacterState state) const;
    void Show(const std::string& text);
    engine::Image* bubblePicture = nullptr;  // the bubble itself, on the own object
};
