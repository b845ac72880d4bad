/*
 * Drives the scene at build index 0 with simulated frames and pointer input, then checks which
 * clips reached the null audio device, in what order and at what pitch and gain. The fixture loads
 * the scene anew for each test and supplies helpers that start the race and spell a word on the
 * wheel. Plays pile up on the device, so a test that wants only the sounds of its next action
 * calls ClearPlays just before it.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/keyboard/LetterButton.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/stairs/Staircase.h"
#include "game/words/DemoManager.h"
#include "game/words/Dictionary.h"
#include "game/words/Difficulty.h"
#include "game/words/RaceSounds.h"
#include "game/words/WordChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class RaceSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Difficulty::SetCurrent(Difficulty::Level::Normal);
        RegisterGameTypes();
        h.LoadBuildIndex(0);
        h.Step();
        keyboard = Object::FindObjectOfType<RadialKeyboard>();
        ASSERT_NE(keyboard, nullptr);
        checker = keyboard->GetComponent<WordChecker>();
        ASSERT_NE(Audio::Null(), nullptr);
        EXPECT_EQ(h.log().Count(LogLevel::Warning), 0) << h.log().Dump();
    }

    std::vector<std::string> Heard() const {
        std::vector<std::string> names;
        for (const auto& play : Audio::Null()->plays())
            names.emplace_back(play.clip);
        return names;
    }

    // Waits at most 300 frames for the countdown to end. A failed ASSERT here leaves only this
    // helper, not the calling test.
    void StartRace() {
        GameObject* start = GameObject::Find("Start Button");
        ASSERT_NE(start, nullptr);
        h.Click(Harness::ScreenCenter(*start->GetComponent<RectTransform>()));
        auto* manager = Object::FindObjectOfType<DemoManager>();
        for (int i = 0; i < 60 * 5 && !manager->RaceStarted(); ++i)
            h.Step();
        ASSERT_TRUE(manager->RaceStarted());
        h.Step();
    }

    // Slides over the wheel's buttons that spell `word`, in order.
    void Trace(const std::string& word) {
        // Each button is taken at most once, so a word with a double letter needs two such buttons
        // on the wheel, or the size check fails. The word must not be empty, because path[0] is
        // read.
        std::vector<LetterButton*> path;
        std::vector<bool> used(keyboard->ActiveLetterButtons().size(), false);
        for (char c : word)
            for (std::size_t i = 0; i < used.size(); ++i)
                if (!used[i] && keyboard->ActiveLetterButtons()[i]->Letter() == c) {
                    used[i] = true;
                    path.push_back(keyboard->ActiveLetterButtons()[i]);
                    break;
                }
        ASSERT_EQ(path.size(), word.size());
        auto centre = [](LetterButton* b) { return Harness::ScreenCenter(*b->RectTransform()); };
        h.PointerDown(centre(path[0]));
        h.Step();
        for (std::size_t i = 1; i < path.size(); ++i)
            for (int k = 1; k <= 6; ++k) {
                // Six small moves per pair of letters, the last (k = 6) ending on the next
                // button's centre. With an integer 6 the division would give 0 for every earlier
                // k.
                h.PointerMove(Vector2::Lerp(centre(path[i - 1]), centre(path[i]), k / 6.0f));
                h.Step();
            }
        h.PointerUp(centre(path.back()));
        h.Step();
    }

    Harness h;
    RadialKeyboard* keyboard = nullptr;
    WordChecker* checker = nullptr;
};

TEST_F(RaceSoundsTest, TheCountdownTicksEachSecondThenSaysGo) {
    StartRace();
    // Nothing is cleared first, so the exact match also fails if any other sound plays before the
    // race starts.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"countdown_tick.wav", "countdown_tick.wav",
                                                 "countdown_tick.wav", "countdown_go.wav"}));
}

TEST_F(RaceSoundsTest, LettersRiseInPitchAndTheVerdictFollows) {
    StartRace();
    Audio::Null()->ClearPlays();
    const std::string target = checker->WordToFind();
    Trace(target);
    h.Step(2);
    const auto& plays = Audio::Null()->plays();
    ASSERT_GE(plays.size(), 6u) << ::testing::PrintToString(Heard());
    // The fixed indexes rest on a four-letter target: plays 0 to 3 are its letters, 4 is the
    // verdict and 5 the first stair pop.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(plays[i].clip, "letter_select.wav");
        if (i > 0) {
            EXPECT_GT(plays[i].pitch, plays[i - 1].pitch) << "letter " << i;
        }
    }
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);
    EXPECT_EQ(plays[4].clip, "word_accept.wav");
    EXPECT_EQ(plays[5].clip, "stair_pop.wav");
    EXPECT_FLOAT_EQ(plays[5].pitch, 1.0f);
    EXPECT_LT(plays[5].gain, plays[4].gain) << "the pop is the quiet one";

    // A word the dictionary does not hold, from the new wheel's letters.
    std::string letters(keyboard->CurrentLetters().begin(), keyboard->CurrentLetters().end());
    // next_permutation walks upwards and returns false after the last order, so only a sorted
    // start reaches them all. For the letters "tea" the tries run "aet", "ate", "eat" and on,
    // stopping at the first one the dictionary lacks.
    std::sort(letters.begin(), letters.end());
    std::string wrong;
    do {
        if (!checker->CheckingDictionary()->Contains(letters)) wrong = letters;
    } while (wrong.empty() && std::next_permutation(letters.begin(), letters.end()));
    ASSERT_FALSE(wrong.empty());
    Audio::Null()->ClearPlays();
    Trace(wrong);
    const std::vector<std::string> heard = Heard();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "word_refuse.wav");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "word_accept.wav"), 0);
}

TEST_F(RaceSoundsTest, StairPopsAreRateLimitedAndTheOutcomeIsHeard) {
    StartRace();
    Audio::Null()->ClearPlays();
    // A staircase that grows every frame for a second pops about four times, not sixty.
    Staircase* stairs = checker->TargetStaircase();
    ASSERT_NE(stairs, nullptr);
    for (int frame = 0; frame < 60; ++frame) {
        stairs->AddStairs(1, false);
        h.Step();
    }
    const std::vector<std::string> heard = Heard();
    const auto pops = std::count(heard.begin(), heard.end(), "stair_pop.wav");
    // Without the limit there would be about 60 pops; a pop that sounded only once would miss the
    // lower bound.
    EXPECT_GE(pops, 3);
    EXPECT_LE(pops, 5);
    EXPECT_EQ(pops, static_cast<long>(heard.size())) << "only pops";

    Audio::Null()->ClearPlays();
    // The outcome is raised by hand, so no race has to be played out. No frame is stepped before
    // the check, so the clip must start inside the event call.
    Object::FindObjectOfType<DemoManager>()->OnRaceDecided.Invoke(false);
    Object::FindObjectOfType<DemoManager>()->OnRaceDecided.Invoke(true);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"race_defeat.wav", "race_win.wav"}));
}

TEST_F(RaceSoundsTest, LetterPitchClimbsByTheStepAndStaysPlayable) {
    const RaceSounds* sounds = Object::FindObjectOfType<RaceSounds>();
    ASSERT_NE(sounds, nullptr);
    EXPECT_FLOAT_EQ(sounds->LetterPitch(1), 1.0f);
    // The first letter is zero steps up, so the third is two: 1.1225 squared, about 1.26. Letter
    // 100 would be 99 steps up, far beyond any useful pitch, hence the cap checked next.
    EXPECT_NEAR(sounds->LetterPitch(3), 1.1225f * 1.1225f, 1e-4f);
    EXPECT_LE(sounds->LetterPitch(100), AudioSource::MAX_PITCH);
}

} // namespace
