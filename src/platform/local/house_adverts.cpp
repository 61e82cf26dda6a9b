// The house advert's card: which level it promotes (the one after the level being played when it
// shows), how it loads, shows, closes and fails.
#include "platform/local/house_adverts.h"

#include <string>
#include <utility>

#include "engine/engine.h"
#include "level/level_catalog.h"
#include "platform/local/overlay.h"
#include "scenes/scene_kit.h"

namespace local {
namespace {

// The level after the one running (the first one from the menu).
int PromotedLevel() {
    const engine::Scene* scene = engine::Engine::Current().ActiveScene();
    // With no active scene this is 0. The remainder wraps the last level round to the first: with
    // 10 levels, level 3 promotes 3 % 10 + 1 = 4 and level 10 promotes 10 % 10 + 1 = 1.
    const int playing = scene ? scene->buildIndex : 0;
    return IsLevel(playing) ? playing % LevelCount() + 1 : 1;
}

} // namespace

class HouseAdvertising::Card final : public InterstitialAd, public std::enable_shared_from_this<Card> {
public:
    Card(HouseAdvertising& client, int number) : client(&client), token(client.alive), number(number) {}

    bool CanShowAd() const override { return !destroyed && !shown; }

    void Show() override {
        if (destroyed || shown) return;
        // Set before the outcome is known, so a card gets one showing: after a failed one
        // CanShowAd() stays false and a new card must be loaded.
        shown = true;
        std::weak_ptr<Card> self = weak_from_this();
        // The token must be tested first: once it has expired, client dangles, and the short
        // circuit keeps outcome from being read through it.
        if (token.expired() || client->outcome == Outcome::FailOpen) {
            OverlayHost::Get().After(0.1, self, [self] {
                // Destroy() may have run during the delay, so the flag is checked again before
                // reporting.
                if (auto card = self.lock(); card && !card->destroyed)
                    NotifyFailedToOpen(card, AdError{"The house advert could not be shown."});
            });
            return;
        }
        const int level = PromotedLevel();
        const LevelEntry& promo = LevelNumbered(level);
        engine::GameObject* modal =
            Modal(kCard, {1500, 900}, std::string("Have you played ") + promo.displayName + "?");
        scenes::Picture(modal, "Picture", "level_picture_" + std::to_string(level), {-330, -20}, {620, 440});
        DialogText(modal, "Pitch", promo.pitch, {370, 40}, {600, 300}, 44);
        DialogText(modal, "Where", "Pick it on the menu's book.", {370, -200}, {600, 80}, 36);
        DialogButton(modal, kCloseButton, "", {690, 390}, {110, 110}, [self] {
            if (auto card = self.lock()) card->Close();
        }, "btn_close");
        shownCard = modal;
    }

    void Destroy() override {
        destroyed = true;
        // Dropping the handlers means an owner that destroys the card hears nothing more from it.
        OnAdFullScreenContentClosed = nullptr;
        OnAdFullScreenContentFailed = nullptr;
        if (engine::GameObject* modal = shownCard.Get()) engine::Destroy(modal);
    }

    std::optional<std::string> ResponseInfo() const override {
        return "house advert " + std::to_string(number);
    }

private:
    void Close() {
        if (destroyed) return;
        if (engine::GameObject* modal = shownCard.Get()) engine::Destroy(modal);
        // Cleared before the owner is told, so a handler that calls Destroy() in response finds no
        // modal left to destroy.
        shownCard = nullptr;
        NotifyClosed(shared_from_this());
    }

    HouseAdvertising* client;
    std::weak_ptr<char> token;  // the client may go before the card does
    int number;
    bool shown = false;
    bool destroyed = false;
    engine::Weak<engine::GameObject> shownCard;
};

void HouseAdvertising::Initialize(std::function<void()> done) {
    OverlayHost::Get().After(kInitializeSeconds, alive, [done = std::move(done)] {
        if (done) done();
    });
}

void HouseAdvertising::LoadInterstitial(std::string_view, const AdRequest&, InterstitialLoadCallback done) {
    // Counted at the request, so numbers start at 1 and a load that later fails still uses one up.
    const int number = ++loads;
    OverlayHost::Get().After(kLoadSeconds, alive, [this, number, done = std::move(done)] {
        if (!done) return;
        // Read when the delay ends, so a change of outcome made while a load is waiting applies to
        // that load.
        if (outcome == Outcome::FailLoad) {
            done(nullptr, AdError{"No house advert is available."});
            return;
        }
        // Shared ownership is required here: Show() and Close() take weak and shared pointers to
        // the card from itself.
        done(std::make_shared<Card>(*this, number), std::nullopt);
    });
}

} // namespace local
