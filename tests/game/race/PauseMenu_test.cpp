/*
 * Tests that a pause holds a race still and that resuming, restarting or quitting from the pause
 * menu works. PlayRace has a robot play a seeded race to its outcome, with or without a pause on
 * the way, and the two outcomes must be equal. The PauseMenuTest fixture instead clicks through
 * the menu in a loaded race scene and reads the state the menu shares with the program: the time
 * scale, the touch switch and the audio pause. That state is static and outlives a scene, so
 * leaving the pause has to undo it.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/race/DemoManager.h"
#include "game/race/PauseMenu.h"
#include "game/settings/Difficulty.h"
#include "game/stairs/Staircase.h"
#include "lib/controls/TouchHandler.h"
#include "tests/game/race/RaceTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// What decides a race and how it went: the outcome, when, and every staircase's height.
struct Outcome {
    bool completed = false;
    float place = 0.0f;
    float raceSeconds = 0.0f;
    std::vector<int> stairs;
    int wordsAccepted = 0;
    // Compares the floats exactly too, so even one extra frame of race time makes two outcomes
    // differ.
    bool operator==(const Outcome&) const = default;
};

std::string Describe(const Outcome& o) {
    std::string s = "completed " + std::to_string(o.completed) + ", place " + std::to_string(o.place) + ", " +
                    std::to_string(o.raceSeconds) + " s, words " + std::to_string(o.wordsAccepted) +
                    ", stairs";
    for (int n : o.stairs)
        s += " " + std::to_string(n);
    return s;
}

// The counts come in the order the search returns the staircases; there are no names to match them
// by, so comparing two lists relies on that order being the same.
std::vector<int> StairCounts() {
    std::vector<int> counts;
    for (const Staircase* s : Object::FindObjectsOfType<Staircase>())
        counts.push_back(s->StairsCount());
    return counts;
}

// By name, active or not.
GameObject* Named(const std::string& name) {
    for (RectTransform* rect : Object::FindObjectsOfType<RectTransform>(true))
        if (rect->gameObject().name() == name) return &rect->gameObject();
    return nullptr;
}

void PressEscape(Harness& h) {
    h.KeyDown(KeyCode::Escape);
    h.StepWith(FRAME);
    // The key goes up without another step, so it is down for exactly one frame and the release
    // belongs to whichever step comes next.
    h.KeyUp(KeyCode::Escape);
}

// A seeded race played by the robot to its outcome; with `pauseAtSeconds` > 0 Escape pauses it
// at the first frame after that much race time in which no finger is down, for `pauseSeconds`,
// and Escape resumes it. The robot is not called while the race is paused, and waits through the
// count after Resume.
Outcome PlayRace(float pauseAtSeconds, float pauseSeconds) {
    Harness h;
    Difficulty::SetCurrent(Difficulty::Level::Normal);
    RegisterGameTypes();
    // Seeded before the scene loads, so that random draws made while it loads or starts are the
    // same in both races as well.
    h.SeedRandom(7);
    h.LoadBuildIndex(0);
    RobotPlayer::Settings settings;
    settings.thinkSecondsMin = 0.4f;
    settings.thinkSecondsMax = 0.8f;
    settings.dragScreensPerSecond = 3.0f;
    settings.seed = 11;
    RobotPlayer robot(settings);
    // Without a pause to make, this starts as true: the loop never enters the pause, and the check
    // after the loop still holds.
    bool paused = pauseAtSeconds <= 0.0f;
    // At most 600 s of frames, so a race that is never decided ends in a failed check and not in
    // an endless loop.
    for (int frame = 0; frame < 60 * 600; ++frame) {
        auto* manager = Object::FindObjectOfType<DemoManager>();
        if (manager && manager->GameOver()) break;
        // Waiting until no finger is down keeps a drag of the robot from spanning the pause, which
        // the straight race has no match for.
        if (!paused && manager && manager->RaceSeconds() >= pauseAtSeconds && !Input::GetMouseButton(0)) {
            paused = true;
            auto* menu = Object::FindObjectOfType<PauseMenu>();
            // The frame of the key press still runs as any other: the robot plays in it too.
            h.KeyDown(KeyCode::Escape);
            robot.BeforeFrame(FRAME);
            h.StepWith(FRAME);
            h.KeyUp(KeyCode::Escape);
            EXPECT_TRUE(menu->Paused());
            EXPECT_TRUE(Named("Pause Window")->activeSelf());
            // Taken after the frame of the key press, which still counts as race time; from here
            // on nothing may move.
            const float time = Time::time();
            const float raceSeconds = manager->RaceSeconds();
            const std::vector<int> stairs = StairCounts();
            std::vector<Vector3> climbers;
            for (const GameObject* c :
                 {GameObject::Find("Max"), GameObject::Find("Kai"), GameObject::Find("Zoe")})
                climbers.push_back(c->transform().position());
            // Only the harness steps here: a robot called during the pause would get ahead of the
            // one in the straight race.
            h.StepSeconds(pauseSeconds);
            EXPECT_EQ(Time::time(), time);
            EXPECT_EQ(manager->RaceSeconds(), raceSeconds);
            EXPECT_EQ(StairCounts(), stairs);
            int i = 0;
            for (const GameObject* c :
                 {GameObject::Find("Max"), GameObject::Find("Kai"), GameObject::Find("Zoe")})
                EXPECT_EQ(c->transform().position(), climbers[i++]) << c->name();
            // The second Escape does not resume at once but starts the count, during which
            // Paused() is still true.
            PressEscape(h);
            // The count back into the race holds everything as the pause did; the robot waits
            // through it for the letters.
            EXPECT_TRUE(menu->CountingToResume());
            int counted = 0;
            // The limit of 180 frames is twice the expected count, so a count that never ends
            // shows up in the check after the loop.
            for (; menu->Paused() && counted < 60 * 3; ++counted) {
                robot.BeforeFrame(FRAME);
                h.StepWith(FRAME);
                // Checked after the step that ends the pause as well, so that step adds no game
                // time either.
                EXPECT_EQ(Time::time(), time);
            }
            // 90 frames at 1/60 s are a count of 1.5 s.
            EXPECT_NEAR(counted, 90, 2) << "frames of the count";
            EXPECT_EQ(StairCounts(), stairs);
            EXPECT_FALSE(Input::GetMouseButton(0)) << "the robot did not play in the count";
            EXPECT_EQ(Time::timeScale(), 1.0f);
            // The frame of the key press was this turn's race frame; going back to the top looks
            // for the outcome before the next one is played.
            continue;
        }
        robot.BeforeFrame(FRAME);
        h.StepWith(FRAME);
    }
    Outcome outcome;
    auto* manager = Object::FindObjectOfType<DemoManager>();
    EXPECT_TRUE(manager && manager->GameOver()) << "the race was decided";
    EXPECT_TRUE(paused) << "the pause happened";
    // The outcome is read from what the game reported, where the score carries the place. Without
    // such a report both fields keep their defaults.
    for (const auto& call : h.analytics())
        if (call.kind == Analytics::Call::Kind::GameFinished) {
            outcome.completed = call.completed;
            outcome.place = call.score;
        }
    outcome.raceSeconds = manager ? manager->RaceSeconds() : 0.0f;
    outcome.stairs = StairCounts();
    outcome.wordsAccepted = robot.wordsAccepted();
    return outcome;
}

TEST(PauseMenuRace, TenSecondsPausedChangesNothingOfTheOutcome) {
    const Outcome straight = PlayRace(0.0f, 0.0f);
    const Outcome paused = PlayRace(5.0f, 10.0f);
    EXPECT_EQ(paused, straight) << "paused: " << Describe(paused) << "\nstraight: " << Describe(straight);
}

class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        RaceTestKit::LoadRaceScene(h);
        menu = Object::FindObjectOfType<PauseMenu>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use menu
        // without checking it.
        ASSERT_NE(menu, nullptr);
    }
    void ClickStart() {
        h.Click(Harness::ScreenCenter(*GameObject::Find("Start Button")->GetComponent<RectTransform>()));
        h.Step();
    }
    void Click(const char* name) {
        GameObject* target = Named(name);
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(target->activeInHierarchy()) << name;
        h.Click(Harness::ScreenCenter(*target->GetComponent<RectTransform>()));
        h.Step();
    }
    Harness h;
    // Belongs to the loaded scene and is not owned here; after a restart it must be looked up
    // again.
    PauseMenu* menu = nullptr;
};

TEST_F(PauseMenuTest, TheButtonShowsOnlyWhileThereIsARaceToPause) {
    GameObject* button = Named("Pause Button");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf());
    PressEscape(h);
    EXPECT_FALSE(menu->Paused()) << "nothing to pause before the start";
    ClickStart();
    EXPECT_TRUE(button->activeSelf()) << "the countdown pauses too";
    Click("Pause Button");
    // The panel still takes clicks with the time scale at 0, otherwise Resume below could not be
    // reached.
    EXPECT_TRUE(menu->Paused());
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(Brindle::Controls::TouchHandler::DisableAll);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_TRUE(Named("Quit")->activeSelf()) << "a headless program may quit";
    Click("Resume");
    // This pause fell in the countdown before the race, and it is over as soon as the click is
    // done, unlike the count of about 90 frames that PlayRace sees in a running race.
    EXPECT_FALSE(menu->Paused());
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Brindle::Controls::TouchHandler::DisableAll);
    EXPECT_FALSE(AudioListener::pause());
}

TEST_F(PauseMenuTest, GoingToTheBackgroundPausesAndRestartLeavesTheClockRunning) {
    ClickStart();
    Application::NotifyApplicationPause(true);
    EXPECT_TRUE(menu->Paused());
    Application::NotifyApplicationPause(false);
    EXPECT_TRUE(menu->Paused()) << "coming back shows the panel; the player resumes";
    // Kept only as an address to compare with; the scene behind it is gone after the restart.
    const Scene* before = &SceneManager::GetActiveScene();
    Click("Restart");
    h.Step();
    EXPECT_NE(&SceneManager::GetActiveScene(), before);
    // Restart is clicked while the time scale is 0. If it stayed so, the new scene would start
    // with its clock standing still.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Brindle::Controls::TouchHandler::DisableAll);
    auto* fresh = Object::FindObjectOfType<PauseMenu>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->Paused());
    EXPECT_FALSE(Named("Pause Window")->activeSelf());
}

TEST_F(PauseMenuTest, QuitEndsTheProgram) {
    ClickStart();
    PressEscape(h);
    Click("Quit");
    // Quitting sets a request that can be read back, so the test program itself runs on.
    EXPECT_TRUE(Application::quitRequested());
}

} // namespace
