// Adverts on the desktop: house adverts. Each is a full-screen in-game card that promotes
// another level of the game, with a close button. Loading takes a moment; `outcome` makes a load
// or a showing fail, so every path of the game's advert handling can be reached (play --ads).
#pragma once
#include <memory>
#include <string_view>

#include "services/advertising_client.h"

namespace local {

class HouseAdvertising final : public AdvertisingClient {
public:
    enum class Outcome { Ok, FailLoad, FailOpen };
    // Object names of the card, for scripts (close-ad) and tests.
    static constexpr const char* kCard = "HouseAdvert";
    static constexpr const char* kCloseButton = "HouseAdvertCloseBtn";
    // Unscaled seconds the client takes to start and to load an advert.
    static constexpr double kInitializeSeconds = 0.2;
    static constexpr double kLoadSeconds = 1.0;

    explicit HouseAdvertising(Outcome outcome = Outcome::Ok) : outcome(outcome) {}

    void Initialize(std::function<void()> done) override;
    void LoadInterstitial(std::string_view adUnitId, const AdRequest& request, InterstitialLoadCallback done) override;

    Outcome outcome;

private:
    class Card;
    int loads = 0;
    std::shared_ptr<char> alive = std::make_shared<char>();
};

} // namespace local
