/*
 * Drives the race scene with simulated pointer input and stepped frames, then reads stairs, texts,
 * analytics calls, best times and allocation counts back from the live objects. Hand-driven tests
 * go through ClickStart or StartRace, ask TargetPath for the wheel buttons that spell the current
 * target, and give them to Drag, which turns them into pointer events. Whole races are left to a
 * RobotPlayer, whose input has to be made before the frame that consumes it. An accepted word
 * brings new letters, so a path is good for one accepted word and must then be asked for again.
 * Difficulty and stored best times live outside the scene and survive a reload, so tests set or
 * clear them where the result depends on them.
 */
#include "game/GameTypes.h"
#include "game/autoplay/RaceNarrator.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/keyboard/LetterButton.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/keyboard/WheelShuffle.h"
#include "game/race/BestTimes.h"
#include "game/race/DemoManager.h"
#include "game/race/RaceCountdown.h"
#include "game/race/RaceSummary.h"
#include "game/settings/Difficulty.h"
#include "game/stairs/Climber.h"
#include "game/stairs/FinishLine.h"
#include "game/stairs/Staircase.h"
#include "game/stairs/StaircaseAI.h"
#include "game/words/Dictionary.h"
#include "game/words/WordChecker.h"
#include "tests/game/race/RaceTestKit.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/PersistentData.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lib/ui/FloatingTextManagerUI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Engine;

namespace {

// Gives each test a fresh harness with the scene already loaded but no frame run yet. Difficulty
// is static and outlives the harness, so it is put back to Normal on both sides of a test.
class RaceSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Difficulty::SetCurrent(Difficulty::Level::Normal);
        RegisterGameTypes();
        h.LoadBuildIndex(0);
    }
    // Needed after tests that click another level on the start panel: tests outside this fixture
    // load the scene without setting the difficulty themselves.
    void TearDown() override { Difficulty::SetCurrent(Difficulty::Level::Normal); }
    Harness h;
};

// Both strings are sorted before comparing because the wheel may hold the letters in another
// order. Sorting keeps duplicates, so a letter that occurs twice in the target must also be on two
// buttons.
TEST_F(RaceSceneTest, LoadsCleanAndLaysTheTargetLettersOnTheWheel) {
    h.Step();
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 0) << h.log().Dump();
    auto* keyboard = Object::FindObjectOfType<RadialKeyboard>();
    ASSERT_NE(keyboard, nullptr);
    auto* checker = keyboard->GetComponent<WordChecker>();
    ASSERT_EQ(checker->WordToFind().size(), 4u);
    ASSERT_EQ(keyboard->ActiveLetterButtons().size(), 4u);
    std::string onWheel;
    for (const LetterButton* b : keyboard->ActiveLetterButtons())
        onWheel += b->Letter();
    // A copy, so the sort leaves the checker's own word alone.
    std::string target = checker->WordToFind();
    std::sort(onWheel.begin(), onWheel.end());
    std::sort(target.begin(), target.end());
    EXPECT_EQ(onWheel, target);
}

} // namespace

namespace {

// Takes the rect's x and y directly as pointer coordinates and drops z.
Vector2 Centre(LetterButton* button) {
    const Vector3 p = button->RectTransform()->position();
    return Vector2(p.x, p.y);
}

// Slides a finger over the buttons in order, a few frames per leg, as a person would.
void Drag(Harness& h, const std::vector<LetterButton*>& path) {
    // The path must hold at least one button, since its first and last entries are read without a
    // check.
    h.PointerDown(Centre(path[0]));
    h.Step();
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vector2 from = Centre(path[i - 1]), to = Centre(path[i]);
        // k / 6 runs from 1/6 to exactly 1, so k = 3 is halfway and k = 6 lands on the next
        // button's centre. A four-letter path takes 1 + 3 x 6 + 1 + 1 = 21 frames in all.
        for (int k = 1; k <= 6; ++k) {
            h.PointerMove(Vector2::Lerp(from, to, static_cast<float>(k) / 6.0f));
            h.Step();
        }
    }
    // The finger rests one frame on the last button, so the release comes in a frame of its own.
    h.Step();
    h.PointerUp(Centre(path.back()));
    h.Step();
}

// The buttons that spell the checker's target word, in order.
std::vector<LetterButton*> TargetPath(RadialKeyboard* keyboard) {
    const std::string word = keyboard->GetComponent<WordChecker>()->WordToFind();
    std::vector<LetterButton*> path;
    // Marks buttons already taken, so a repeated letter gets a second button: for "noon" the
    // second 'o' goes to the other 'o' disc, not back to the first.
    std::vector<bool> used(keyboard->ActiveLetterButtons().size(), false);
    for (char c : word) {
        for (std::size_t i = 0; i < used.size(); ++i) {
            if (!used[i] && keyboard->ActiveLetterButtons()[i]->Letter() == c) {
                used[i] = true;
                path.push_back(keyboard->ActiveLetterButtons()[i]);
                break;
            }
        }
    }
    // A letter with no free button is skipped, which leaves the path shorter than the word. That
    // is why callers compare its size with 4 before relying on it.
    return path;
}

// A failed ASSERT returns from this helper only; the calling test records the failure and goes on.
void ClickStart(Harness& h) {
    GameObject* start = GameObject::Find("Start Button");
    ASSERT_NE(start, nullptr);
    h.Click(Harness::ScreenCenter(*start->GetComponent<RectTransform>()));
    h.Step();
}

// Start, then the whole countdown.
void StartRace(Harness& h) {
    ClickStart(h);
    auto* manager = Object::FindObjectOfType<DemoManager>();
    // The limit of 300 frames is well above the three-second count, so a countdown that never ends
    // fails at the assert below instead of hanging the test.
    for (int i = 0; i < 60 * 5 && !manager->RaceStarted(); ++i)
        h.Step();
    ASSERT_TRUE(manager->RaceStarted());
}

// Sums the player's staircase and the bots' alike. It stands for the bots alone only while the
// player has earned nothing.
int AllStairs() {
    int n = 0;
    for (const Staircase* s : Object::FindObjectsOfType<Staircase>())
        n += s->StairsCount();
    return n;
}

TEST_F(RaceSceneTest, NoStairIsEarnedBeforeTheCountdownEnds) {
    h.Step();
    auto* keyboard = Object::FindObjectOfType<RadialKeyboard>();
    auto* manager = Object::FindObjectOfType<DemoManager>();
    auto* countdown = Object::FindObjectOfType<RaceCountdown>();
    ASSERT_NE(countdown, nullptr);
    const std::vector<LetterButton*> path = TargetPath(keyboard);
    ASSERT_EQ(path.size(), 4u);

    // Before Start: a word traced over the blank discs earns nothing.
    Drag(h, path);
    EXPECT_EQ(AllStairs(), 0);
    EXPECT_EQ(keyboard->GetTypedWord(false), "");

    ClickStart(h);
    // Read after the frame that handled the click, so the elapsed time checked below may be off by
    // a frame or so. The tolerance of 0.05 s leaves about three frames at 60 per second.
    const float clicked = Time::time();
    EXPECT_TRUE(countdown->Running());
    EXPECT_EQ(countdown->SecondsShown(), 3);
    // During the count: the target word traced twice over, and a press held across its end.
    Drag(h, path);
    Drag(h, path);
    // The two drags before this take 42 frames, under a second at 60 frames per second, so the
    // press still falls inside the count and is held through its end.
    h.PointerDown(Harness::ScreenCenter(*path[0]->RectTransform()));
    int frames = 0;
    // The checks come before the step, so they cover each frame up to the last one before the race
    // starts and none after it.
    while (!manager->RaceStarted() && frames < 60 * 5) {
        EXPECT_EQ(AllStairs(), 0) << "frame " << frames;
        for (const StaircaseAI* bot : Object::FindObjectsOfType<StaircaseAI>())
            EXPECT_FALSE(bot->Adding());
        h.Step();
        ++frames;
    }
    ASSERT_TRUE(manager->RaceStarted());
    EXPECT_NEAR(Time::time() - clicked, 3.0f, 0.05f);
    // The bots must be adding on the very frame the race starts, with no further step in between.
    for (const StaircaseAI* bot : Object::FindObjectsOfType<StaircaseAI>())
        EXPECT_TRUE(bot->Adding());
    EXPECT_EQ(h.analytics().size(), 1u);
    // The press made during the count is not a word once the race is on.
    h.PointerMove(Harness::ScreenCenter(*path[1]->RectTransform()));
    h.Step(3);
    h.PointerUp(Harness::ScreenCenter(*path[1]->RectTransform()));
    h.Step();
    // Still zero although the finger slid on to the second letter and was lifted after the start:
    // the press itself came too early.
    EXPECT_EQ(keyboard->GetComponent<WordChecker>()->TargetStaircase()->StairsCount(), 0);

    // And from now on the wheel takes words.
    Drag(h, TargetPath(keyboard));
    // Four stairs are four letters at multiplier 1. Had one of the early traces been accepted, the
    // streak would have made this word worth more.
    EXPECT_EQ(keyboard->GetComponent<WordChecker>()->TargetStaircase()->StairsCount(), 4);
}

TEST_F(RaceSceneTest, TracingTheTargetWordGrowsThePlayersStaircase) {
    h.Step();
    StartRace(h);
    auto* keyboard = Object::FindObjectOfType<RadialKeyboard>();
    auto* checker = keyboard->GetComponent<WordChecker>();
    Staircase* stairs = checker->TargetStaircase();
    ASSERT_NE(stairs, nullptr);
    // Word and path are both taken before the drag, because accepting the word replaces the target
    // and the letters on the wheel.
    const std::string word = checker->WordToFind();
    const std::vector<LetterButton*> path = TargetPath(keyboard);
    ASSERT_EQ(path.size(), 4u);
    std::vector<bool> verdicts;
    checker->OnWordSubmitted.Subscribe([&](bool ok) { verdicts.push_back(ok); });
    Drag(h, path);
    EXPECT_EQ(checker->CheckedWord(), word);
    // Comparing the whole list also proves that one drag submits one word, not just that a word
    // was accepted.
    EXPECT_EQ(verdicts, std::vector<bool>{true});
    EXPECT_EQ(stairs->StairsCount(), 4); // 1 x 4 letters
    // The multiplier has already moved on for the next word, which would earn 3 x 4 = 12 stairs.
    EXPECT_EQ(checker->CurrentBonusStairsMultiplier(), 3);
    EXPECT_NE(checker->WordToFind(), ""); // new letters for the next word
    // Gives the awarded stairs a second to be placed before the number of created pieces is read.
    h.StepSeconds(1.0f);
    EXPECT_EQ(stairs->CreatedStairsCount(), FinishLine::MaxStairsCount)
        << "the race's pieces are made at Start, so the award copied none";
}

// Sorted so that tests need not know the order in which the manager keeps its texts. The order is
// by character, so "+12" comes before "+4".
std::vector<std::string> PopUpsShown(const Brindle::UI::FloatingTextManagerUI* popUps) {
    std::vector<std::string> shown;
    for (const Text* t : popUps->Animating())
        shown.push_back(t->text());
    std::sort(shown.begin(), shown.end());
    return shown;
}

TEST_F(RaceSceneTest, TheStreakAndItsRewardShowOnScreen) {
    h.Step();
    StartRace(h);
    auto* keyboard = Object::FindObjectOfType<RadialKeyboard>();
    auto* checker = keyboard->GetComponent<WordChecker>();
    auto* popUps = Object::FindObjectOfType<Brindle::UI::FloatingTextManagerUI>();
    ASSERT_NE(popUps, nullptr);
    Text* multiplier = GameObject::Find("Multiplier Text")->GetComponent<Text>();
    EXPECT_EQ(multiplier->text(), "x1");

    // Two accepted words: "+4" then "+12", over the player's staircase, the multiplier rising.
    Drag(h, TargetPath(keyboard));
    EXPECT_EQ(PopUpsShown(popUps), std::vector<std::string>{"+4"});
    EXPECT_EQ(multiplier->text(), "x3");
    // The check above found a single pop-up, so the first one is the reward for the word just
    // traced.
    const Text* reward = *popUps->Animating().begin();
    const float rewardX = reward->transform().position().x;
    const Camera* camera = Camera::main();
    // Finds the staircase whose top is closest to the pop-up on the screen's x axis. The stair
    // position is a world position and goes through the camera first, so that both are compared in
    // screen units.
    float nearest = 1e9f;
    const Staircase* nearestStairs = nullptr;
    for (const Staircase* stairs : Object::FindObjectsOfType<Staircase>()) {
        const float d = std::abs(camera->WorldToScreenPoint(stairs->TopStairPosition()).x - rewardX);
        if (d < nearest) nearest = d, nearestStairs = stairs;
    }
    EXPECT_EQ(nearestStairs, checker->TargetStaircase());
    Drag(h, TargetPath(keyboard));
    EXPECT_EQ(multiplier->text(), "x5");
    // The second word earns 3 x 4 = 12, and the first word's "+4" is still animating when it
    // appears.
    EXPECT_EQ(PopUpsShown(popUps), (std::vector<std::string>{"+12", "+4"}));

    // A refusal drops the streak to x1, visibly.
    std::vector<LetterButton*> wheel = keyboard->ActiveLetterButtons();
    std::vector<LetterButton*> refused;
    // next_permutation walks through all orders only from the smallest one, hence the sort by
    // pointer. Four buttons give 24 orders, each with a different choice of first three buttons,
    // so each three-letter trace is tried at most once.
    std::sort(wheel.begin(), wheel.end());
    do {
        const std::string three{wheel[0]->Letter(), wheel[1]->Letter(), wheel[2]->Letter()};
        // The dictionary is asked directly, so the trace is known to be refused before it is made.
        // The loop tests refused first and stops permuting, which leaves the chosen buttons at the
        // front of wheel.
        if (!checker->CheckingDictionary()->Contains(three)) refused.assign(wheel.begin(), wheel.begin() + 3);
    } while (refused.empty() && std::next_permutation(wheel.begin(), wheel.end()));
    ASSERT_FALSE(refused.empty());
    Drag(h, refused);
    EXPECT_EQ(multiplier->text(), "x1");
    EXPECT_EQ(multiplier->color(), Color(0xFF / 255.0f, 0x8F / 255.0f, 0xA3 / 255.0f, 1.0f));
    // Read right after the drag, while the punch still has the text enlarged; it is back at
    // exactly 1 two seconds later.
    EXPECT_GT(multiplier->transform().localScale().x, 1.0f);

    // The punch settles; a slip is told by its own notice, not by a pop-up.
    h.StepSeconds(2.0f);
    EXPECT_TRUE(popUps->Animating().empty());
    EXPECT_EQ(multiplier->transform().localScale().x, 1.0f);
    // A trace of only two letters, the slip that must leave the pop-ups empty and the multiplier
    // where it is.
    Drag(h, {wheel[0], wheel[1]});
    EXPECT_TRUE(popUps->Animating().empty());
    EXPECT_EQ(multiplier->text(), "x1");
}

// What a finished race leaves for the checks. The text stays empty if no text on the scene says
// "You placed".
struct RaceOutcome {
    bool decided = false;
    std::string text;
    // The engine clock when the end was first seen, not the length of the race. Zero also means
    // "not seen yet" in PlayRace's loop.
    float seconds = 0;
};

// Plays until the manager reports the game over or 24000 frames, 400 s, have passed; decided tells
// the two apart. The robot also presses Start, so callers must not call StartRace first. The
// manager is looked up once, so a reload has to be complete before this is called.
RaceOutcome PlayRace(Harness& h, RobotPlayer::Settings settings) {
    RobotPlayer robot(settings);
    auto* manager = Object::FindObjectOfType<DemoManager>();
    const float frame = 1.0f / 60.0f;
    RaceOutcome outcome;
    for (int i = 0; i < 60 * 400 && !(manager->GameOver() && outcome.seconds > 0); ++i) {
        // The robot acts first and the step then handles its input in the same frame.
        robot.BeforeFrame(frame);
        h.StepWith(frame);
        if (manager->GameOver() && outcome.seconds == 0) outcome.seconds = Time::time();
    }
    h.StepSeconds(1.0f); // windows open after their delay
    outcome.decided = manager->GameOver();
    for (Text* text : Object::FindObjectsOfType<Text>()) {
        if (text->text().find("You placed") != std::string::npos) outcome.text = text->text();
    }
    return outcome;
}

TEST_F(RaceSceneTest, AFastRobotWinsAndASlowOneLosesThroughTheRealInputPath) {
    RobotPlayer::Settings fast;
    fast.thinkSecondsMin = 0.3f;
    fast.thinkSecondsMax = 0.5f;
    fast.mistakeRate = 0.0f;
    const RaceOutcome win = PlayRace(h, fast);
    ASSERT_TRUE(win.decided);
    EXPECT_EQ(win.text, "You placed\n1st!");
    // One call for the start and one for the end. The list is not cleared by the reload, so the
    // second race adds entries 2 and 3.
    ASSERT_EQ(h.analytics().size(), 2u);
    EXPECT_EQ(h.analytics()[0].kind, Analytics::Call::Kind::GameStarted);
    EXPECT_TRUE(h.analytics()[1].completed);
    EXPECT_EQ(h.analytics()[1].score, 1.0f);
    EXPECT_TRUE(GameObject::Find("Win Window")->GetComponent<Canvas>()->enabled());

    // The restart control reloads the scene; a robot that barely plays then loses.
    SceneManager::ReloadActiveScene();
    // The reload is carried out at the end of this frame. Without it PlayRace would find the
    // manager of the race just won.
    h.Step();
    RobotPlayer::Settings slow;
    slow.thinkSecondsMin = 30.0f;
    slow.thinkSecondsMax = 40.0f;
    slow.seed = 7;
    const RaceOutcome loss = PlayRace(h, slow);
    ASSERT_TRUE(loss.decided);
    EXPECT_EQ(loss.text, "All players finished\n\nYou placed\n4th");
    ASSERT_EQ(h.analytics().size(), 4u);
    EXPECT_FALSE(h.analytics()[3].completed);
    // The score is 1 for the win above and -1 for this fourth place, not the place itself.
    EXPECT_EQ(h.analytics()[3].score, -1.0f);
    EXPECT_TRUE(GameObject::Find("Defeat Window")->GetComponent<Canvas>()->enabled());
}

// The start screen's first frame reads only the word lists it asks for; the others are read in
// the frames after it, before the race can take a word. When they are read must not change the
// race: a seeded robot's race, told every two seconds, is the same with every list read before
// the first frame.
TEST_F(RaceSceneTest, TheWordListsWaitPastTheFirstFrameAndTheRaceIsTheSameForIt) {
    const auto race = [&](bool readAtOnce) {
        SCOPED_TRACE(readAtOnce ? "every list read at load" : "lists read when their turn comes");
        // Seeded before the load, so anything the scene draws while loading is the same in both
        // runs too.
        h.SeedRandom(11);
        h.LoadBuildIndex(0);
        const std::vector<Dictionary*> lists = Object::FindObjectsOfType<Dictionary>();
        EXPECT_EQ(lists.size(), 3u);
        // The count is not used; asking for it makes a list read its words now.
        if (readAtOnce) {
            for (const Dictionary* d : lists)
                d->DistinctCount();
        }
        // Collects the narrator's lines, each from its first "s  " onwards. A line without that
        // mark would make substr throw, so the narrator's time format and this cut have to change
        // together.
        std::string told;
        // Without the clock, which runs on from the run before.
        RaceNarrator narrator([&](const std::string& line) { told += line.substr(line.find("s  ")) + "\n"; },
                              2.0f);
        RobotPlayer::Settings settings;
        settings.seed = 3;
        RobotPlayer robot(settings); // it plays from the first frame, as the page's robot does
        auto* manager = Object::FindObjectOfType<DemoManager>();
        bool checkedAtGo = false;
        const float frame = 1.0f / 60.0f;
        for (int i = 0; i < 60 * 400 && !narrator.decided(); ++i) {
            robot.BeforeFrame(frame);
            h.StepWith(frame);
            narrator.AfterFrame();
            // Guards the point of the test: if the checking list were already read after the first
            // frame, both runs would be the same case and their match would prove nothing.
            if (i == 0 && !readAtOnce) {
                EXPECT_FALSE(GameObject::Find("Checking Words")->GetComponent<Dictionary>()->IsRead());
            }
            // Checked once, on the first frame the race is on, which is the earliest a word can
            // count.
            if (manager->RaceStarted() && !checkedAtGo) {
                checkedAtGo = true;
                for (const Dictionary* d : lists)
                    EXPECT_TRUE(d->IsRead()) << d->name() << " unread when the race took its first word";
            }
        }
        EXPECT_TRUE(narrator.decided());
        return told;
    };
    // The run with every list read beforehand is the reference for the other one.
    const std::string atOnce = race(true);
    EXPECT_EQ(race(false), atOnce);
}

TEST_F(RaceSceneTest, TheStartPanelsDifficultyScalesTheBotsAndOutlivesAReload) {
    // Bots' stairs 20 s into the race, the level picked on the start panel, the same seed each time.
    auto botStairs = [&](const char* button) {
        h.SeedRandom(5);
        SceneManager::ReloadActiveScene();
        // Lets the reload finish, so that the click lands on the new scene's button.
        h.Step();
        h.Click(Harness::ScreenCenter(*GameObject::Find(button)->GetComponent<RectTransform>()));
        h.Step();
        // The object names of the buttons double as the level names, so renaming either one breaks
        // this lookup.
        EXPECT_EQ(Difficulty::Name(Difficulty::Current()), std::string(button));
        StartRace(h);
        // No word is traced in these twenty seconds, so the player's staircase stays empty and the
        // sum returned is the bots' alone.
        h.StepSeconds(20.0f);
        return AllStairs();
    };
    const int easy = botStairs("Easy");
    const int normal = botStairs("Normal");
    const int hard = botStairs("Hard");
    EXPECT_LT(easy, normal);
    EXPECT_LT(normal, hard);

    // The choice stays for the next race, and the panel shows it.
    SceneManager::ReloadActiveScene();
    h.Step(2); // loaded at the end of the first frame, started in the next
    EXPECT_EQ(Difficulty::Current(), Difficulty::Level::Hard);
    // The selected level is told by colour only: Hard must differ from Easy, while Normal and Easy
    // share the unselected colour.
    const Color selected = GameObject::Find("Hard")->GetComponent<Image>()->color();
    EXPECT_NE(selected, GameObject::Find("Easy")->GetComponent<Image>()->color());
    EXPECT_EQ(GameObject::Find("Normal")->GetComponent<Image>()->color(),
              GameObject::Find("Easy")->GetComponent<Image>()->color());
}

// Once the scene has made its pieces ahead (on the start screen), a whole race allocates nothing: words
// checked, letters dealt, stairs lent, pop-ups, sounds, the countdown, the start of the bots and the frame
// that decides the race, won with a new best time saved, or lost.
TEST_F(RaceSceneTest, ARaceAllocatesNothingAfterItsFirstFrame) {
    // finishes is both whether the player reaches the finish line and whether a new best time is
    // expected, so each outcome runs its own ending.
    struct Case {
        const char* name;
        float thinkMin, thinkMax;
        bool finishes;
    } cases[] = {{"the default robot", 2.2f, 3.2f, true},
                 {"a robot too slow to finish", 30.0f, 40.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::ReloadActiveScene();
        h.Step();
        RobotPlayer::Settings settings;
        settings.thinkSecondsMin = c.thinkMin;
        settings.thinkSecondsMax = c.thinkMax;
        settings.seed = 7;
        RobotPlayer robot(settings);
        const float frame = 1.0f / 60.0f;
        // The first frame runs outside the counted loop.
        robot.BeforeFrame(frame);
        h.StepWith(frame);
        auto* manager = Object::FindObjectOfType<DemoManager>();
        std::vector<std::string> allocating;
        for (int i = 0; i < 60 * 400 && !manager->GameOver(); ++i) {
            // A new scope per iteration counts the robot's and the scene's allocations for that
            // frame alone. The report strings are built only once the count is known to be above
            // zero, and the next frame starts with a new scope.
            AllocationCounter::Scope scope;
            robot.BeforeFrame(frame);
            h.StepWith(frame);
            // Keeps the exemption honest: the race clock must still stand at zero when counting
            // begins, otherwise race frames would slip by uncounted.
            if (i == RaceTestKit::WarmUpFrames()) {
                EXPECT_EQ(manager->RaceSeconds(), 0.0f) << "the pieces are made before the race";
            }
            if (scope.Allocations() > 0 && i >= RaceTestKit::WarmUpFrames())
                allocating.push_back("frame " + std::to_string(i) + " at " +
                                     std::to_string(manager->RaceSeconds()) +
                                     " s: " + std::to_string(scope.Allocations()));
        }
        EXPECT_TRUE(manager->GameOver());
        EXPECT_EQ(manager->Player()->FinishLineReached(), c.finishes);
        EXPECT_EQ(Object::FindObjectOfType<RaceSummary>()->NewBest(), c.finishes)
            << "the save was in the race";
        // Comparing with an empty list rather than a count makes a failure print each allocating
        // frame with its race time.
        EXPECT_EQ(allocating, std::vector<std::string>{});
    }
}

// The whole text must match: "hardest" begins with a valid name, " easy" has a leading space and
// "1" is a number, and all three give no level.
TEST(DifficultyNames, ParseTakesTheNamesInAnyCaseAndNothingElse) {
    EXPECT_EQ(Difficulty::Parse("easy"), Difficulty::Level::Easy);
    EXPECT_EQ(Difficulty::Parse("NORMAL"), Difficulty::Level::Normal);
    EXPECT_EQ(Difficulty::Parse("Hard"), Difficulty::Level::Hard);
    for (const char* bad : {"", "hardest", "1", " easy"})
        EXPECT_EQ(Difficulty::Parse(bad), std::nullopt) << bad;
}

// The end screen against a best time stored before the race: one too good to beat, then one the
// race beats (saved, with "New best!").
TEST_F(RaceSceneTest, TheEndScreenTellsTheRaceAndItsBestTime) {
    RobotPlayer::Settings fast;
    fast.thinkSecondsMin = 0.3f;
    fast.thinkSecondsMax = 0.5f;
    fast.mistakeRate = 0.0f;
    // The race takes more than 20 s, so a stored 1 s cannot be beaten and a stored 9999 s must be.
    for (const float stored : {1.0f, 9999.0f}) {
        SCOPED_TRACE(stored);
        // A record is merged with the file's, which keeps the better: the file starts over.
        PersistentData::FinishWrites();
        std::filesystem::remove(std::filesystem::path(PersistentData::Path()) / BestTimes::FILE_NAME);
        BestTimes before;
        before.Record(Difficulty::Level::Normal, stored);
        // Reloaded after the record is made, so the new scene starts with the stored time in
        // place.
        SceneManager::ReloadActiveScene();
        h.Step();
        const RaceOutcome outcome = PlayRace(h, fast);
        ASSERT_TRUE(outcome.decided);
        auto* summary = Object::FindObjectOfType<RaceSummary>();
        auto* manager = Object::FindObjectOfType<DemoManager>();
        const std::string text = GameObject::Find("Win Window")
                                     ->transform()
                                     .Find("Panel")
                                     ->Find("Summary")
                                     ->gameObject()
                                     .GetComponent<Text>()
                                     ->text();
        const float raceSeconds = manager->RaceSeconds();
        EXPECT_GT(raceSeconds, 20.0f);
        EXPECT_NE(text.find("Time " + RaceSummary::FormatTime(raceSeconds)), std::string::npos) << text;
        EXPECT_NE(text.find("Best streak: " + std::to_string(summary->BestStreak()) + " words"),
                  std::string::npos);
        // The robot makes no mistakes, so its streak never breaks and equals the number of words
        // found.
        EXPECT_EQ(summary->BestStreak(), static_cast<int>(summary->WordsFound().size())); // no slips
        EXPECT_NE(text.find("Words found: " + std::to_string(summary->WordsFound().size())),
                  std::string::npos);
        EXPECT_NE(text.find(summary->WordsFound().front()), std::string::npos);
        const bool beaten = stored > raceSeconds;
        EXPECT_EQ(summary->NewBest(), beaten);
        EXPECT_EQ(GameObject::Find("New Best") != nullptr, beaten); // Find sees only what is switched on
        // Loaded anew instead of taken from the summary, which checks what was stored. With no
        // record the fallback of 0 fails the comparison below.
        const float best = BestTimes::Load().Best(Difficulty::Level::Normal).value_or(0.0f);
        EXPECT_NEAR(best, beaten ? raceSeconds : stored, 0.001f);
        EXPECT_NE(text.find("Your best on Normal\nin any race: " + RaceSummary::FormatTime(best)),
                  std::string::npos)
            << text;
    }
    EXPECT_EQ(h.log().Count(LogLevel::Warning) + h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

// The word list's lines at the room the summary gives them (22 characters at the normal size, 16
// at the large one): no line longer, the overflow counted on the last line.
TEST(RaceSummaryWords, BreaksIntoLinesThatFitTheirRoom) {
    // The first five words with their spaces come to exactly 22 characters, so a full line is
    // accepted. At 16, "whom mown wham" is 14 and " mum" would make it 18. With two lines, "mum
    // mow and 4 more" would be 18, so only "mum" stays and five of the nine words are counted.
    const std::vector<std::string> wide = {"whom", "mown", "wham", "mum", "mow", "hem", "mom", "who", "mew"};
    const struct {
        std::vector<std::string> words;
        int perLine, lines;
        std::string expected;
    } cases[] = {
        {{}, 22, 3, ""},
        {{"cat"}, 22, 3, "\ncat"},
        {wide, 22, 3, "\nwhom mown wham mum mow\nhem mom who mew"},
        {wide, 16, 3, "\nwhom mown wham\nmum mow hem mom\nwho mew"},
        {wide, 16, 2, "\nwhom mown wham\nmum and 5 more"},
        {wide, 16, 1, "\nwhom and 8 more"},
    };
    for (const auto& c : cases) {
        std::string text, line;
        RaceSummary::AppendWordLines(text, line, c.words, c.perLine, c.lines);
        EXPECT_EQ(text, c.expected) << c.perLine << " x " << c.lines;
        // Each line begins with a newline, so the scan starts at 1, and an empty text skips the
        // loop. The last line has no newline after it; min then turns npos into the text's size.
        for (std::size_t start = 1; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            EXPECT_LE(static_cast<int>(end - start), c.perLine) << text;
            start = end + 1;
        }
    }
}

// Rounding to tenths comes before the split into minutes and seconds: 59.96 becomes 60.0 and shows
// as 1:00.0, not 0:60.0. The half in 65.25 goes up to 65.3, and negative times show as zero.
TEST(RaceSummaryTime, FormatsMinutesSecondsAndTenths) {
    EXPECT_EQ(RaceSummary::FormatTime(0.0f), "0:00.0");
    EXPECT_EQ(RaceSummary::FormatTime(42.04f), "0:42.0");
    EXPECT_EQ(RaceSummary::FormatTime(59.96f), "1:00.0");
    EXPECT_EQ(RaceSummary::FormatTime(65.25f), "1:05.3");
    EXPECT_EQ(RaceSummary::FormatTime(-1.0f), "0:00.0");
}

TEST_F(RaceSceneTest, TheWordCountCountsCommonWordsNotTheWholeCheckingList) {
    h.Step();
    auto* keyboard = Object::FindObjectOfType<RadialKeyboard>();
    auto* shuffle = Object::FindObjectOfType<WheelShuffle>();
    const Dictionary* common = GameObject::Find("Common Words")->GetComponent<Dictionary>();
    const Dictionary* check = keyboard->GetComponent<WordChecker>()->CheckingDictionary();
    std::vector<std::string_view> scratch;
    int fewer = 0;
    // Each pass checks the letters now on the wheel and then deals the next target, so the first
    // pass covers the scene's own word.
    for (int i = 0; i < 20; ++i) { // twenty targets
        const int commonCount =
            WheelShuffle::CountFormableWords(*common, keyboard->CurrentLetters(), scratch);
        const int all = WheelShuffle::CountFormableWords(*check, keyboard->CurrentLetters(), scratch);
        EXPECT_EQ(shuffle->WordCount(), commonCount);
        EXPECT_LE(commonCount, all);
        fewer += commonCount < all;
        EXPECT_EQ(GameObject::Find("Word Count")->GetComponent<Text>()->text(),
                  std::to_string(commonCount) + (commonCount == 1 ? " word" : " words"));
        // Steps of 97 spread the targets over the list. The last index is 19 x 97 = 1843, so the
        // checking list needs at least 1844 four-letter words.
        keyboard->Initialize(check->WordsOfSize(4)[static_cast<std::size_t>(i * 97)], true);
    }
    // At least one target must tell the two lists apart; otherwise the equality above would hold
    // whichever list was counted.
    EXPECT_GT(fewer, 0);
}

// A hundred accepted words through the wheel, each with its "+N": the pop-ups' pool holds only
// as many texts as were ever up at once. The finish line is moved out of reach for it.
TEST(RaceScenePopUps, ThePoolStaysBoundedOverAHundredWords) {
    Harness h;
    RegisterGameTypes();
    nlohmann::json scene = nlohmann::json::parse(AssetDatabase::ReadFile("scenes/race.json"));
    // The scene is edited as JSON before it is loaded. The limit must stay in the first component
    // of the object with id "finishLine" for this line to reach it.
    for (nlohmann::json& object : scene["objects"])
        if (object["id"] == "finishLine") object["components"][0]["_maxStairsCount"] = 2500;
    h.LoadSceneText(scene.dump());
    h.Step();
    StartRace(h);
    auto* keyboard = Object::FindObjectOfType<RadialKeyboard>();
    auto* popUps = Object::FindObjectOfType<Brindle::UI::FloatingTextManagerUI>();
    const Staircase* stairs = keyboard->GetComponent<WordChecker>()->TargetStaircase();
    std::size_t most = 0;
    int shown = 0;
    for (int word = 0; word < 100; ++word) {
        const std::vector<LetterButton*> path = TargetPath(keyboard);
        ASSERT_EQ(path.size(), 4u) << "word " << word;
        // The reward is worked out from the stairs gained, so the test does not depend on how the
        // multiplier grows.
        const int before = stairs->StairsCount();
        Drag(h, path);
        const std::string reward = "+" + std::to_string(stairs->StairsCount() - before);
        // The same "+N" can still be up from an earlier word. Only a text still below full size is
        // counted, so the total of 100 means one new pop-up per word.
        for (const Text* t : popUps->Animating())
            if (t->text() == reward && t->transform().localScale().x < 1.0f) ++shown; // just in
        // Adds the texts held in both of the pool's lists and keeps the highest sum seen after any
        // word.
        most = std::max(most, popUps->Pool()->Pooled().size() + popUps->Pool()->Returned().size());
        // Too short for a pop-up to finish, so those of neighbouring words overlap and the pool is
        // really put to use.
        h.StepSeconds(0.2f);
    }
    EXPECT_EQ(shown, 100);
    EXPECT_LE(most, 4u);
    h.StepSeconds(2.0f);
    EXPECT_TRUE(popUps->Animating().empty());
}

} // namespace
