// A daily race played through the scene: the first decided race of the day is its result, the
// next is practice and says so on the start panel and the end screen; Share passes the line on.
#include "game/GameTypes.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/race/CalendarDay.h"
#include "game/race/DailyResults.h"
#include "game/race/DemoManager.h"
#include "game/race/PlayerStats.h"
#include "game/race/RaceResults.h"
#include "game/race/RaceSeed.h"
#include "game/race/StatsMenu.h"

#include "engine/scene/GameObject.h"
#include "engine/services/Sharing.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Each test starts the daily race of one fixed day in a newly loaded scene, so the expected texts
// and the seed do not depend on the date of the run.
class DailyRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        std::string problem;
        day = *CalendarDay::Parse("2027-01-05", problem);
        // The day is chosen before the scene loads, so that the race is already the daily one when
        // its objects start.
        RaceSeed::UseDaily(day);
        h.LoadBuildIndex(0);
        h.Step(2);
    }

    // A quick robot plays the race to its end screen.
    void PlayToTheEnd() {
        RobotPlayer::Settings settings;
        settings.thinkSecondsMin = 0.3f;
        settings.thinkSecondsMax = 0.5f;
        settings.dragScreensPerSecond = 4.0f;
        settings.mistakeRate = 0.0f;
        RobotPlayer robot(settings);
        const float frame = 1.0f / 30.0f;
        // Looked up on every call, because Restart reloads the scene and an earlier pointer would
        // belong to the old one.
        auto* results = Object::FindObjectOfType<RaceResults>();
        // At most 300 seconds of game time; a race without a recorded result then fails the
        // assertion below instead of looping on.
        for (int i = 0; i < 30 * 300 && !results->Recorded(); ++i) {
            robot.BeforeFrame(frame);
            h.StepWith(frame);
        }
        ASSERT_TRUE(results->Recorded());
        h.StepSeconds(1.0f); // the window opens
    }

    // A missing object or text reads as empty, so a comparison fails with a message instead of a
    // null access. The empty string is static because a reference is returned; a reference to real
    // text lasts only as long as its Text, so it must not be kept across Restart.
    const std::string& TextOf(const char* id) {
        static const std::string none;
        GameObject* object = GameObject::Find(id);
        const Text* text = object ? object->GetComponent<Text>() : nullptr;
        return text ? text->text() : none;
    }

    void Restart() {
        Object::FindObjectOfType<DemoManager>()->ReloadCurrentScene();
        h.Step(2);
    }

    // Day 0 is just a starting value for the member; SetUp replaces it before a test body runs.
    CalendarDay day = CalendarDay::FromDayNumber(0);
    Harness h;
};

TEST_F(DailyRaceTest, TheFirstRaceOfTheDayCountsAndTheNextIsPractice) {
    EXPECT_EQ(TextOf("Daily Status Text"), "Daily race 2027-01-05");
    PlayToTheEnd();
    const RaceResults::Outcome first = Object::FindObjectOfType<RaceResults>()->LastOutcome();
    EXPECT_FALSE(first.practice);
    EXPECT_EQ(first.seed, RaceSeed::DailySeed(day));
    ASSERT_NE(DailyResults::Load().Find(day), nullptr);
    // The stored result must carry the word count of the first race, the one that counts for the
    // day.
    EXPECT_EQ(DailyResults::Load().Find(day)->words, first.words);
    EXPECT_GT(first.words, 0);
    EXPECT_EQ(PlayerStats::Load().dailiesPlayed, 1);

    // The reload keeps the saved results, and finding this day among them is what turns the next
    // race into practice.
    Restart();
    EXPECT_NE(TextOf("Daily Status Text").find("practice"), std::string::npos) << TextOf("Daily Status Text");
    PlayToTheEnd();
    const RaceResults::Outcome second = Object::FindObjectOfType<RaceResults>()->LastOutcome();
    EXPECT_TRUE(second.practice);
    const Text* seed = nullptr;
    // The name alone is not enough: a text that is not shown is passed over, so the check covers
    // what the player can see.
    for (Text* t : Object::FindObjectsOfType<Text>())
        if (t->gameObject().name() == "Seed" && t->IsShown()) seed = t;
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->text(), "Daily 2027-01-05: practice");
    EXPECT_EQ(PlayerStats::Load().dailiesPlayed, 1) << "practice is no daily played";
    // Practice still counts as a race at its level, so this total goes to 2 while the number of
    // dailies stays at 1.
    EXPECT_EQ(PlayerStats::Load().At(Difficulty::Current()).races, 2);
    EXPECT_EQ(h.log().Count(LogLevel::Warning) + h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

TEST_F(DailyRaceTest, ShareOnTheEndScreenPassesTheLineWithTheRaceToOpen) {
    PlayToTheEnd();
    Button* share = nullptr;
    for (Button* b : Object::FindObjectsOfType<Button>())
        if (b->gameObject().name() == "Share" && b->gameObject().activeInHierarchy()) share = b;
    ASSERT_NE(share, nullptr);
    // The handler takes the place of real sharing and reports Copied, the outcome behind the
    // "Copied" text expected on the end screen.
    Sharing::SetHandler([](const Sharing::Item&) { return Sharing::Outcome::Copied; });
    h.Click(Harness::ScreenCenter(*share->GetComponent<RectTransform>()));
    h.Step();
    ASSERT_EQ(Sharing::shareCount(), 1);
    const RaceResults::Outcome& outcome = Object::FindObjectOfType<RaceResults>()->LastOutcome();
    EXPECT_EQ(Sharing::last().text, RaceResults::ShareLine(outcome));
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the line begins with this text.
    EXPECT_EQ(Sharing::last().text.rfind("Word Race daily 2027-01-05: ", 0), 0u) << Sharing::last().text;
    EXPECT_EQ(Sharing::last().query, "daily=2027-01-05");
    bool copiedShown = false;
    for (Text* t : Object::FindObjectsOfType<Text>())
        copiedShown |= t->gameObject().name() == "Shared" && t->IsShown() && t->text() == "Copied";
    EXPECT_TRUE(copiedShown);
    EXPECT_NE(h.log().Dump().find("share: Word Race daily"), std::string::npos) << "the line is printed";
}

TEST_F(DailyRaceTest, TheStatsPanelShowsWhatTheRacesLeft) {
    PlayToTheEnd();
    const std::string stats = StatsMenu::Describe();
    // The comma right after "race" also checks the singular, since "1 races, " would not match.
    EXPECT_NE(stats.find("Normal: 1 race, "), std::string::npos) << stats;
    EXPECT_NE(stats.find("Dailies played: 1"), std::string::npos) << stats;
    // Here npos is the wanted result: after a race with words found, the panel must not claim that
    // there is no longest word.
    EXPECT_EQ(stats.find("Longest word: none"), std::string::npos) << stats;
}

} // namespace
