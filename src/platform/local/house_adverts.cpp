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
        shown = true;
        std::weak_ptr<Card> self = weak_from_this();
        if (token.expired() || client->outcome == Outcome::FailOpen) {
            OverlayHost::Get().After(0.1, self, [self] {
                if (auto card = self.lock(); card && !card->destroyed)
                    NotifyFailedToOpen(card, AdError{"The house advert could not be shown."});
            });
            return;
        }
        // The card made when it loaded, if it still promotes the right level.
        if (engine::GameObject* ready = shownCard.Get(); ready && readyFor != PromotedLevel()) {
            engine::Destroy(ready);
            shownCard = nullptr;
        }
        if (!shownCard.Get()) Prepare();
        if (engine::GameObject* modal = shownCard.Get()) modal->SetActive(true);
    }

    // The card, hidden until it shows: made as the advert loads, so that the front end can make
    // its pictures ahead of need instead of in the frame it comes up. Made again while it waits
    // if the level it would promote changes (it loaded in the menu, it shows after a level).
    void Prepare() {
        std::weak_ptr<Card> self = weak_from_this();
        readyFor = PromotedLevel();
        const LevelEntry& promo = LevelNumbered(readyFor);
        engine::GameObject* modal =
            Modal(kCard, {1500, 900}, std::string("Have you played ") + promo.displayName + "?");
        scenes::Picture(modal, "Picture", "level_picture_" + std::to_string(readyFor), {-330, -20}, {620, 440});
        DialogText(modal, "Pitch", promo.pitch, {370, 40}, {600, 300}, 44);
        DialogText(modal, "Where", "Pick it on the menu's book.", {370, -200}, {600, 80}, 36);
        DialogButton(modal, kCloseButton, "", {684, 384}, {132, 132}, [self] {
            if (auto card = self.lock()) card->Close();
        }, "btn_close");
        modal->SetActive(shown);
        shownCard = modal;
        if (!shown) Recheck();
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
    // Looks again later whether the card still promotes the right level.
    void Recheck() {
        std::weak_ptr<Card> self = weak_from_this();
        OverlayHost::Get().After(kRecheckSeconds, self, [self] {
            auto card = self.lock();
            if (!card || card->shown || card->destroyed) return;
            if (card->readyFor == PromotedLevel()) return card->Recheck();
            if (engine::GameObject* ready = card->shownCard.Get()) engine::Destroy(ready);
            card->shownCard = nullptr;
            card->Prepare();
        });
    }
    static constexpr double kRecheckSeconds = 0.5;

    bool shown = false;
    bool destroyed = false;
    int readyFor = 0;  // the level the card promotes
    engine::Weak<engine::GameObject> shownCard;  // hidden until shown
};

void HouseAdvertising::Initialize(std::function<void()> done) {
    OverlayHost::Get().After(kInitializeSeconds, alive, [done = std::move(done)] {
        if (done) done();
    });
}

void HouseAdvertising::LoadInterstitial(std::string_view, const AdRequest&, InterstitialLoadCallback done) {
    const int number = ++loads;
    OverlayHost::Get().After(kLoadSeconds, alive, [this, number, done = std::move(done)] {
        if (!done) return;
        if (outcome == Outcome::FailLoad) {
            done(nullptr, AdError{"No house advert is available."});
            return;
        }
        auto card = std::make_shared<Card>(*this, number);
        card->Prepare();
        done(std::move(card), std::nullopt);
    });
}

} // namespace local
