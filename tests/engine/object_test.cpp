// Objects, scenes, controls, animators and sound sources: the engine behaviour the game's
// scenes and rules lean on.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/settings_store.h"
#include "engine/ui.h"

using namespace engine;

namespace {

// One frame at 60 per second. The audio tests turn step counts into seconds with it: 15 steps are
// 0.25 s.
constexpr double kDt = 1.0 / 60.0;

// Counts its own lifecycle calls, so a test can tell which ones an object received and how often.
class Counter : public ComponentOf<Counter> {
public:
    const char* TypeName() const override { return "Counter"; }
    int awakes = 0, starts = 0, updates = 0, destroys = 0;
    // Static because an instance's own count is gone once the component is destroyed. It is shared
    // by all tests in the process, so set it to 0 before relying on it.
    static inline int destroyedTotal = 0;
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void OnDestroy() override { ++destroys; ++destroyedTotal; }
};

// Notes which object was selected when a pointer went down or up on it.
class PressProbe : public ComponentOf<PressProbe> {
public:
    const char* TypeName() const override { return "PressProbe"; }
    bool HandlesPointer() const override { return true; }
    std::vector<std::string> seen;
    // Stores the event and the selected name in one string, with "none" for a null selection, so a
    // single vector comparison checks both order and selection.
    void OnPointerDown(GameObject* selected) override { seen.push_back("down:" + (selected ? selected->name : "none")); }
    void OnPointerUp(GameObject* selected) override { seen.push_back("up:" + (selected ? selected->name : "none")); }
};

TEST(Scene, FindsByNameAndPathIncludingHiddenObjects) {
    Engine engine;
    engine.RegisterScene(0, "S", [](Scene& s) {
        GameObject* panel = s.CreateObject("Canvas")->AddChild("ScorePanel");
        panel->AddChild("Text");
        // Hidden after its child is added, so every lookup below has to pass through an inactive
        // object.
        panel->SetActive(false);
    });
    engine.LoadScene(0);
    Scene& s = *engine.ActiveScene();
    ASSERT_NE(s.Find("Canvas/ScorePanel/Text"), nullptr);
    // A path can also start at an object, and is then relative to it: the Canvas name is left out.
    EXPECT_EQ(s.Find("Canvas")->Find("ScorePanel/Text")->name, "Text");
    EXPECT_EQ(s.Find("Canvas/Nope"), nullptr);
    // Hiding the panel leaves the flag of its child alone: Text is still active itself but not in
    // the hierarchy, because a parent is off.
    EXPECT_FALSE(s.Find("Canvas/ScorePanel/Text")->activeInHierarchy());
    EXPECT_TRUE(s.Find("Canvas/ScorePanel/Text")->activeSelf());
    EXPECT_EQ(s.FindAnywhere("Text"), s.Find("Canvas/ScorePanel/Text"));
}

TEST(Lifecycle, HiddenComponentsAwakeAndStartWhenFirstShownAndDoNotUpdateWhileHidden) {
    Engine engine;
    Counter* shown = nullptr;
    Counter* hidden = nullptr;
    GameObject* hiddenObject = nullptr;
    // The builder fills in the outer pointers through its reference captures, so they may be read
    // only after LoadScene.
    engine.RegisterScene(0, "S", [&](Scene& s) {
        shown = s.CreateObject("A")->AddComponent<Counter>();
        hiddenObject = s.CreateObject("B");
        hidden = hiddenObject->AddComponent<Counter>();
        // The component was added while its object was still active, yet it is expected not to
        // wake. Waking therefore waits until the builder is done and looks at the state the object
        // has then.
        hiddenObject->SetActive(false);
    });
    engine.LoadScene(0);
    EXPECT_EQ(shown->awakes, 1);
    EXPECT_EQ(shown->starts, 0) << "start comes with the first frame";
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_EQ(shown->starts, 1);
    // The first frame both starts and updates a component, so two steps give one start and two
    // updates.
    EXPECT_EQ(shown->updates, 2);
    EXPECT_EQ(hidden->awakes, 0);
    // Awake runs inside this call, before any step, while Start still waits for the next frame.
    hiddenObject->SetActive(true);
    EXPECT_EQ(hidden->awakes, 1);
    engine.Step(kDt);
    EXPECT_EQ(hidden->starts, 1);
    EXPECT_EQ(hidden->updates, 1);
    hiddenObject->SetActive(false);
    engine.Step(kDt);
    EXPECT_EQ(hidden->updates, 1);
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndWeakReferencesEmpty) {
    Engine engine;
    GameObject* victim = nullptr;
    Counter* counter = nullptr;
    engine.RegisterScene(0, "S", [&](Scene& s) {
        victim = s.CreateObject("Victim");
        counter = victim->AddChild("Child")->AddComponent<Counter>();
    });
    engine.LoadScene(0);
    // Once the object is destroyed the raw pointers dangle, so everything after the step goes
    // through these weak references or the static counter.
    Weak<GameObject> weakObject(victim);
    Weak<Counter> weakCounter(counter);
    Counter::destroyedTotal = 0;
    // The counter sits on a child, so the checks below also show that destroying an object takes
    // its children and their components with it.
    Destroy(victim);
    EXPECT_TRUE(weakObject) << "still there until the frame ends";
    engine.Step(kDt);
    EXPECT_FALSE(weakObject);
    EXPECT_FALSE(weakCounter);
    EXPECT_EQ(Counter::destroyedTotal, 1);
    EXPECT_EQ(engine.ActiveScene()->Find("Victim"), nullptr);
}

TEST(Lifecycle, InstantiateCopiesATemplateWithItsComponentsUnderANewParent) {
    Engine engine;
    GameObject* prefab = nullptr;
    GameObject* parent = nullptr;
    engine.RegisterScene(0, "S", [&](Scene& s) {
        prefab = s.CreateObject("ScoreText");
        prefab->transform().localPosition = {1, 2, 0};
        prefab->AddComponent<Text>()->text = "+10";
        prefab->AddChild("Shadow")->AddComponent<Image>()->sprite = "shadow";
        // The template is hidden and the copy inherits that, as checked below; a caller must
        // activate the copy before it shows.
        prefab->SetActive(false);
        parent = s.CreateObject("Parent");
    });
    engine.LoadScene(0);
    GameObject* copy = Instantiate(*prefab, parent);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->GetComponent<Text>()->text, "+10");
    EXPECT_NE(copy->GetComponent<Text>(), prefab->GetComponent<Text>());
    EXPECT_EQ(copy->Find("Shadow")->GetComponent<Image>()->sprite, "shadow");
    // The local position is copied as it stands, now relative to the new parent.
    EXPECT_EQ(copy->transform().localPosition, (Vector3{1, 2, 0}));
    EXPECT_FALSE(copy->activeSelf());
    // Changes the copy and then reads the template, which shows the two share no component state.
    copy->GetComponent<Text>()->text = "+20";
    EXPECT_EQ(prefab->GetComponent<Text>()->text, "+10");
}

TEST(Scenes, LoadingEndsTheOldSceneAndKeepsPersistentObjects) {
    Engine engine;
    GameObject* keeper = nullptr;
    Counter* old = nullptr;
    engine.RegisterScene(0, "Menu", [&](Scene& s) {
        keeper = s.CreateObject("AdsManager");
        keeper->AddComponent<Counter>();
        old = s.CreateObject("Old")->AddComponent<Counter>();
    });
    engine.RegisterScene(1, "Level", [](Scene& s) { s.CreateObject("New"); });
    std::vector<std::string> started;
    // Set before the first load, so that Menu is reported as well as Level.
    engine.onSceneStarted = [&](const Scene& s) { started.push_back(s.name); };
    engine.LoadScene(0);
    DontDestroyOnLoad(keeper);
    Weak<Counter> weakOld(old);
    engine.Step(kDt);
    std::string duringFrame;
    // The queued action runs inside the next Step, which puts the load request in the middle of a
    // frame, as a button handler would.
    engine.QueueAction([] { SceneManager::LoadScene("Level"); });
    // Samples the scene name while the Step is still running. The hook stays in place, so the next
    // Step overwrites duringFrame; compare it before stepping again.
    engine.onRender = [&] { duringFrame = SceneManager::GetActiveSceneName(); };
    engine.Step(kDt);
    EXPECT_EQ(duringFrame, "Menu") << "a load inside a frame waits for its end";
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Level");
    EXPECT_FALSE(weakOld);
    EXPECT_EQ(keeper->GetComponent<Counter>()->destroys, 0);
    engine.Step(kDt);
    // One update for each of the three steps: the persistent object missed none across the scene
    // change.
    EXPECT_EQ(keeper->GetComponent<Counter>()->updates, 3);
    EXPECT_EQ(started, (std::vector<std::string>{"Menu", "Level"}));
    CaptureLogSink log;
    // No scene has index 7. The request is expected to leave one log line and not to throw.
    SceneManager::LoadScene(7);
    EXPECT_EQ(log.lines.size(), 1u);
}

// Moves its object to the persistent scene as it wakes, as a keeper of services does.
class Keeper : public ComponentOf<Keeper> {
public:
    const char* TypeName() const override { return "Keeper"; }
    // Takes the object out of the scene's roots while the scene is still waking them.
    void Awake() override { DontDestroyOnLoad(&gameObject()); }
};

TEST(Scenes, AnObjectThatLeavesTheSceneAsItWakesDoesNotStopTheNextFromWaking) {
    Engine engine;
    Counter* next = nullptr;
    engine.RegisterScene(0, "S", [&](Scene& s) {
        // Must be created before Next: when the first root leaves, the second may slide into its
        // place, and a walk by index would then step over it.
        s.CreateObject("Keeper")->AddComponent<Keeper>();
        next = s.CreateObject("Next")->AddComponent<Counter>();
    });
    engine.LoadScene(0);
    EXPECT_EQ(next->awakes, 1);
    EXPECT_EQ(engine.PersistentScene().roots().size(), 1u);
}

TEST(Input, PressedButtonBecomesSelectedAndOtherPressesClearTheSelection) {
    Engine engine;
    GameObject *push = nullptr, *off = nullptr, *plain = nullptr;
    engine.RegisterScene(0, "S", [&](Scene& s) {
        push = s.CreateObject("PushBtn");
        push->AddComponent<Button>();
        push->AddComponent<PressProbe>();
        off = s.CreateObject("Off");
        off->AddComponent<Button>()->interactable = false;
        off->AddComponent<PressProbe>();
        plain = s.CreateObject("Plain");
        plain->AddComponent<PressProbe>();
    });
    engine.LoadScene(0);
    // The four events wait in a queue and one Step delivers them in this order. PushBtn is already
    // selected when its probe hears the press; the press on Off, whose button is not interactable,
    // clears the selection, and Plain finds it still empty.
    engine.QueuePointerDown(push);
    engine.QueuePointerUp(push);
    engine.QueuePointerDown(off);
    engine.QueuePointerDown(plain);
    engine.Step(kDt);
    EXPECT_EQ(push->GetComponent<PressProbe>()->seen, (std::vector<std::string>{"down:PushBtn", "up:PushBtn"}));
    EXPECT_EQ(off->GetComponent<PressProbe>()->seen, (std::vector<std::string>{"down:none"}));
    EXPECT_EQ(plain->GetComponent<PressProbe>()->seen, (std::vector<std::string>{"down:none"}));
    push->SetActive(false);
    engine.QueuePointerDown(push);
    engine.Step(kDt);
    // The count stays at the two events from before, so the press on the hidden object was
    // dropped.
    EXPECT_EQ(push->GetComponent<PressProbe>()->seen.size(), 2u) << "a hidden control takes no press";
}

TEST(Input, ClickRunsSceneWiringThenRuntimeListenersOnlyWhenInteractableAndShown) {
    Engine engine;
    Button* button = nullptr;
    engine.RegisterScene(0, "S", [&](Scene& s) { button = s.CreateObject("B")->AddComponent<Button>(); });
    engine.LoadScene(0);
    std::vector<std::string> calls;
    button->persistentListeners.push_back([&] { calls.push_back("wired"); });
    button->AddListener([&] { calls.push_back("added"); });
    // Of the four clicks, the first runs both listeners, the second finds the button not
    // interactable and the third finds it hidden. The fourth comes after RemoveAllListeners, which
    // clears the runtime listeners but leaves the scene wiring, so only "wired" is added.
    button->Click();
    button->interactable = false;
    button->Click();
    button->interactable = true;
    button->gameObject().SetActive(false);
    button->Click();
    button->gameObject().SetActive(true);
    button->RemoveAllListeners();
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"wired", "added", "wired"}));
}

TEST(Input, KeysAreDownOnlyInTheFrameThatReceivedThem) {
    Engine engine;
    engine.RegisterScene(0, "S", [](Scene&) {});
    engine.LoadScene(0);
    engine.QueueKey("c");
    engine.Step(kDt);
    // Read after the Step has returned: the key stays down until the next Step begins a new frame.
    EXPECT_TRUE(Input::GetKeyDown("c"));
    EXPECT_FALSE(Input::GetKeyDown("m"));
    engine.Step(kDt);
    EXPECT_FALSE(Input::GetKeyDown("c"));
}

TEST(Animator, TriggersStayForOneMoreFrameUnlessConsumedAndUndeclaredNamesDoNothing) {
    Engine engine;
    Animator* anim = nullptr;
    engine.RegisterScene(0, "S", [&](Scene& s) {
        // The first list declares the bools and the second the triggers. Setting a name has an
        // effect only if it was declared as that kind.
        anim = s.CreateObject("A")->AddComponent<Animator>(std::initializer_list<std::string_view>{"TurnHead"},
                                                           std::initializer_list<std::string_view>{"Idle1"});
    });
    engine.LoadScene(0);
    anim->SetBool("TurnHead", true);
    anim->SetBool("Nope", true);
    anim->SetTrigger("TurnHead");  // a bool, not a trigger
    EXPECT_TRUE(anim->GetBool("TurnHead"));
    EXPECT_FALSE(anim->HasParameter("Nope"));
    engine.Step(kDt);
    anim->SetTrigger("Idle1");
    // The trigger set between frames survives this step and is cleared by the next, which gives
    // any component one full frame to see it.
    engine.Step(kDt);
    EXPECT_TRUE(anim->IsTriggerSet("Idle1"));
    engine.Step(kDt);
    EXPECT_FALSE(anim->IsTriggerSet("Idle1")) << "cleared the frame after";
    anim->SetTrigger("Idle1");
    // Consuming reports the trigger and clears it at once, so the second call gets false without a
    // step in between.
    EXPECT_TRUE(anim->ConsumeTrigger("Idle1"));
    EXPECT_FALSE(anim->ConsumeTrigger("Idle1"));
    // Counts how often the trigger was set. Neither the clearing by time nor the consuming lowers
    // it.
    EXPECT_EQ(anim->TriggerCount("Idle1"), 2);
}

TEST(Audio, PositionAdvancesOnUnscaledTimeAndEndsAtTheClipsLength) {
    Engine engine;
    AudioSource* source = nullptr;
    engine.RegisterScene(0, "S", [&](Scene& s) { source = s.CreateObject("A")->AddComponent<AudioSource>(); });
    engine.LoadScene(0);
    source->clip = AudioClip::Get("test-half-second", 0.5f);
    source->Play();
    // Stops scaled time. The position moves on all the same: 15 steps of 1/60 s make 0.25 s.
    engine.timeScale = 0;
    for (int i = 0; i < 15; ++i) engine.Step(kDt);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-4);
    source->Pause();
    // A full second, twice the clip's length, so a pause that let time run would be noticed.
    for (int i = 0; i < 60; ++i) engine.Step(kDt);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-4) << "paused keeps its place";
    source->UnPause();
    // 0.25 s are left, which is 15 steps; the sixteenth makes sure that rounding does not leave
    // the clip just short of its end. A clip that ends puts the position back to 0.
    for (int i = 0; i < 16; ++i) engine.Step(kDt);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    source->loop = true;
    source->Play();
    // 45 steps are 0.75 s, so the 0.5 s clip wraps once and stands at 0.25 s.
    for (int i = 0; i < 45; ++i) engine.Step(kDt);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-3);
}

// A clip set on a paused source is the one that plays next, from its start; one set while the
// source plays goes on from its start too. Either way a player of this state sees a restart.
TEST(Audio, SettingTheClipTakesEffectFromItsStart) {
    Engine engine;
    AudioSource* source = nullptr;
    engine.RegisterScene(0, "S", [&](Scene& s) { source = s.CreateObject("A")->AddComponent<AudioSource>(); });
    engine.LoadScene(0);
    AudioClip* big = AudioClip::Get("test-big", 3.0f);
    AudioClip* small = AudioClip::Get("test-small", 2.0f);
    source->clip = big;
    source->Play();
    for (int i = 0; i < 60; ++i) engine.Step(kDt);
    source->Pause();
    // A player of this state compares this number to notice a restart that the position alone
    // might not show.
    const uint32_t serial = source->playSerial();
    source->clip = small;
    // Read with no step in between: assigning the clip is enough to drop the old position of 1 s.
    EXPECT_EQ(source->time(), 0.0f) << "the big clip's place is not the small one's";
    source->UnPause();
    EXPECT_NE(source->playSerial(), serial);
    for (int i = 0; i < 30; ++i) engine.Step(kDt);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);

    const uint32_t playing = source->playSerial();
    // The source is 0.5 s into the small clip here. After one step the position is 1/60 s and not
    // 0.52 s, so the new clip began at 0.
    source->clip = big;
    engine.Step(kDt);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NE(source->playSerial(), playing);
    EXPECT_NEAR(source->time(), kDt, 1e-3) << "from its start";
    // Setting the same clip again changes nothing.
    for (int i = 0; i < 30; ++i) engine.Step(kDt);
    const uint32_t same = source->playSerial();
    source->clip = big;
    engine.Step(kDt);
    EXPECT_EQ(source->playSerial(), same);
    // The source is now 32 steps in, about 0.53 s; a restart would have left it near 0.02 s.
    EXPECT_GT(source->time(), 0.49f);
}

TEST(Audio, StopCutsOneShots) {
    Engine engine;
    AudioSource* source = nullptr;
    engine.RegisterScene(0, "S", [&](Scene& s) { source = s.CreateObject("A")->AddComponent<AudioSource>(); });
    engine.LoadScene(0);
    // No clip is set on the source, so isPlaying below is true because of the one-shot alone.
    source->PlayOneShot(AudioClip::Get("test-one-shot", 1.0f));
    engine.Step(kDt);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->activeOneShots().size(), 1u);
    // Takes effect at once: the list is empty without another step.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->activeOneShots().empty());
}

TEST(PlayerPrefs, GoesToTheEnginesStoreAndReadsDefaultsWhenAbsent) {
    Engine engine;
    auto store = SettingsStore::InMemory();
    // A raw pointer is handed over, so the local variable still owns the store and must outlive
    // its use. PlayerPrefs is static and reaches the store through the engine.
    engine.settings = store.get();
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTimeLoaded"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTimeLoaded", 7), 7);
    PlayerPrefs::SetInt("LastPlayedLevel", 3);
    EXPECT_TRUE(PlayerPrefs::HasKey("LastPlayedLevel"));
    // Reads from the store itself, which proves the value was not merely kept inside PlayerPrefs.
    EXPECT_EQ(store->GetInt("LastPlayedLevel"), 3);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("LastPlayedLevel"));
}

} // namespace
