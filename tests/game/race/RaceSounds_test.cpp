#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/keyboard/LetterButton.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/race/DemoManager.h"
#include "game/race/RaceSounds.h"
#include "game/settings/Difficulty.h"
#include "game/stairs/Climber.h"
#include "game/stairs/FinishLine.h"
#include "game/stairs/Staircase.h"
#include "game/words/Dictionary.h"
#include "game/words/WordChecker.h"
#include "tests/game/race/RaceTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class RaceSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RaceTestKit::LoadRaceScene(h);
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
    h.Step(6); // a tenth of a second: the chime, before the next stair shows
    const auto& plays = Audio::Null()->plays();
    ASSERT_GE(plays.size(), 5u) << ::testing::PrintToString(Heard());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(plays[i].clip, "letter_select.wav");
        if (i > 0) {
            EXPECT_GT(plays[i].pitch, plays[i - 1].pitch) << "letter " << i;
        }
    }
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);
    EXPECT_EQ(plays[4].clip, "word_accept.wav");
    for (std::size_t i = 5; i < plays.size(); ++i)
        EXPECT_NE(plays[i].clip, "stair_pop.wav") << "no pop on the chime's own stair";

    // A word the dictionary does not hold, from the new wheel's letters.
    std::string letters(keyboard->CurrentLetters().begin(), keyboard->CurrentLetters().end());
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

// An award's first stair shows with the chime; each stair after it pops as it shows, one spawn
// interval apart, up to the word's limit, each higher and quieter than the last. A new award
// starts its own run.
TEST_F(RaceSoundsTest, EachStairAfterTheFirstPopsAsItShows) {
    StartRace();
    Staircase* stairs = checker->TargetStaircase();
    ASSERT_NE(stairs, nullptr);
    const float frame = 1.0f / 60.0f;
    struct Case {
        int stairs;
        int pops;
    } cases[] = {{1, 0}, {4, 3}, {20, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stairs);
        h.StepSeconds(3.0f); // the run before is over
        Audio::Null()->ClearPlays();
        stairs->AddStairs(c.stairs, true);
        std::vector<int> popFrames;
        for (int f = 1; f <= 60 * 4; ++f) {
            const std::size_t before = Audio::Null()->plays().size();
            h.StepWith(frame);
            if (Audio::Null()->plays().size() > before) popFrames.push_back(f);
        }
        const auto& plays = Audio::Null()->plays();
        ASSERT_EQ(static_cast<int>(plays.size()), c.pops) << ::testing::PrintToString(Heard());
        for (int i = 0; i < c.pops; ++i) {
            EXPECT_EQ(plays[i].clip, "stair_pop.wav");
            // The i-th pop with the (i+1)-th stair, at (i+1) spawn intervals.
            EXPECT_NEAR(popFrames[i] * frame, (i + 1) * stairs->StairSpawnDeltaSeconds(), 1.5f * frame) << i;
            if (i > 0) {
                EXPECT_GT(plays[i].pitch, plays[i - 1].pitch) << i;
                EXPECT_LT(plays[i].gain, plays[i - 1].gain) << i;
            }
        }
    }

    // A second award while the first still pops starts over from the first pitch.
    h.StepSeconds(3.0f);
    Audio::Null()->ClearPlays();
    stairs->AddStairs(8, true);
    h.StepSeconds(0.5f);
    stairs->AddStairs(8, true);
    h.StepSeconds(0.25f);
    const auto& plays = Audio::Null()->plays();
    ASSERT_GE(plays.size(), 3u) << ::testing::PrintToString(Heard());
    EXPECT_GT(plays[1].pitch, plays[0].pitch);
    EXPECT_FLOAT_EQ(plays.back().pitch, plays[0].pitch) << "the new run's first pop";
}

// Once the last word completes the staircase, the pops give way to steps while the climber walks
// to the line, rising in pitch as it nears; they stop at the finish, where the outcome is heard.
TEST_F(RaceSoundsTest, TheClimbToTheFinishIsHeardStepByStep) {
    StartRace();
    Staircase* stairs = checker->TargetStaircase();
    auto* manager = Object::FindObjectOfType<DemoManager>();
    Climber* climber = nullptr;
    for (Climber* c : Object::FindObjectsOfType<Climber>())
        if (c->gameObject().CompareTag("Player")) climber = c;
    ASSERT_NE(climber, nullptr);
    // Up to 30 stairs short of the line, and the climber caught up with them.
    stairs->AddStairs(FinishLine::MaxStairsCount - 30, false);
    h.Step();
    for (int i = 0; i < 60 * 120 && climber->Climbing(); ++i)
        h.Step();
    ASSERT_FALSE(climber->Climbing());
    Audio::Null()->ClearPlays();
    stairs->AddStairs(30, true);
    ASSERT_TRUE(stairs->Completed());
    // Every sound from the completing award to a second after the finish, with its time; the
    // finish celebration's own sweep plays from its own source and is left out.
    struct Sound {
        std::string clip;
        float pitch;
        float seconds;
    };
    std::vector<Sound> heard;
    auto listen = [&] {
        const std::size_t before = Audio::Null()->plays().size();
        h.Step();
        for (std::size_t i = before; i < Audio::Null()->plays().size(); ++i) {
            const auto& play = Audio::Null()->plays()[i];
            if (play.clip != "finish_rise.wav")
                heard.push_back({std::string(play.clip), play.pitch, Time::time()});
        }
    };
    for (int i = 0; i < 60 * 20 && !manager->GameOver(); ++i)
        listen();
    ASSERT_TRUE(climber->FinishLineReached()) << manager->GameOver();
    for (int i = 0; i < 60; ++i)
        listen();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().clip, "race_win.wav");
    heard.pop_back();
    ASSERT_GE(heard.size(), 3u) << "a climb of 30 stairs takes more than a few steps";
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].clip, "climb_step.wav") << i;
        if (i > 0) {
            EXPECT_GE(heard[i].pitch, heard[i - 1].pitch) << i;
            EXPECT_LE(heard[i].seconds - heard[i - 1].seconds, 0.25f) << "no gap in the walk at step " << i;
        }
    }
    EXPECT_GT(heard.back().pitch, heard.front().pitch * 1.5f) << "nearly at the top";
}

// The outcome is heard at once after a quiet moment, waits for a sound that has just begun (the
// last word's chime) to ring before it, and ends a word's pops rather than waiting for them.
TEST_F(RaceSoundsTest, TheOutcomeIsHeardClearOfTheSoundBeforeIt) {
    StartRace();
    auto* manager = Object::FindObjectOfType<DemoManager>();
    Staircase* stairs = checker->TargetStaircase();
    struct Case {
        const char* name;
        bool chimeFirst;
        int stairsPopping;
        bool won;
    } cases[] = {{"after a quiet second", false, 0, false},
                 {"on the last word's chime", true, 0, true},
                 {"while a word's stairs pop", false, 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.StepSeconds(3.0f);
        if (c.stairsPopping > 0) {
            stairs->AddStairs(c.stairsPopping, true);
            h.StepSeconds(0.3f);
        }
        Audio::Null()->ClearPlays();
        if (c.chimeFirst) checker->OnWordSubmitted.Invoke(true);
        manager->OnRaceDecided.Invoke(c.won);
        const std::string outcome = c.won ? "race_win.wav" : "race_defeat.wav";
        int frames = 0;
        while (frames < 60 && (Heard().empty() || Heard().back() != outcome)) {
            h.Step();
            ++frames;
        }
        h.StepSeconds(1.0f);
        const std::vector<std::string> heard = Heard();
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), outcome) << "nothing after the outcome";
        EXPECT_EQ(std::count(heard.begin(), heard.end(), outcome), 1);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "stair_pop.wav"), 0);
        if (c.chimeFirst) {
            EXPECT_NEAR(frames / 60.0f, RaceSounds::OUTCOME_CLEAR_SECONDS, 1.5f / 60.0f);
        } else {
            EXPECT_LE(frames / 60.0f, RaceSounds::OUTCOME_CLEAR_SECONDS);
        }
    }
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
