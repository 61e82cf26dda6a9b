// The speech bubble of levels 1 and 2: the one bubble of a scene, moved next to whoever
// speaks, showing the written form of the remark or verdict just voiced. It grows in over
// 0.3 s; a remark clears itself 2 s later, a verdict stays. It owns the game's caption lines.
#pragma once
#include <array>
#include <cstdint>
#include <string>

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
    Lines blackMaleSuspicious{"Are you for real?!", "Excuse me!", "Are you clowning on us?",
                              "What did I just see?!", "Sir, I am sitting in right here!", "Yo, dude!"};
    Lines blackMaleBusted{"That's not cool man! Stop doing it.", "Not cool. Here this ain't right.",
                          "I am about ready to take you outside myself!",
                          "This ain't right. This really ain't right!", "You never learnt about respect, did you?!",
                          "Yo that's wack!"};
    Lines femaleSuspicious{"Oh My gosh!", "Seriously?!", "Wow!", "Umm..Okay", "Gosh! What's that smell?!",
                           "This is embarassing!"};
    Lines femaleBusted{"Sir! Please stop right now!", "This is really disrespectful!", "So rude!", "Ewwww",
                       "Ew! You are so disgusting!", "Yuck! I think I am going to be sick."};
    Lines waitressSuspicious{"Sir, Excuse me?!", "can I help you with anything?", "Is everything okay with you?",
                             "Sir, the bathroom is over there.", "Did you say something?", "I beg your pardon?!"};
    Lines waitressBusted{"sir, I am going to ask you to please leave.", "sir, my resturant is not a bathroom!",
                         "sir, please have some respect for the other diners!",
                         "sir, you are no longer welcomed in this establishment.",
                         "sir, this is completely unacceptable here.", "leave right now and don't ever come back!"};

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

    const char* TypeName() const override { return "CharacterCaption"; }

private:
    const Lines* TableFor(CharacterCaptionType type, CharacterState state) const;
};
