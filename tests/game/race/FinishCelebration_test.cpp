/*
 * Lets a robot play the shipped race scene and checks what surrounds the result: confetti, stamp,
 * sound, hop, haptics and streak call-outs. Play feeds the robot's input before each frame and
 * runs a callback after it, so a test can watch every frame or look at the very one that decides
 * the race. Settings are applied first and the scene reloaded after, and objects are looked up
 * only then, since a reload replaces them. Haptic counts and recorded sounds live outside the
 * scene, so tests clear them or compare with an earlier value.
 */
#include "game/GameTypes.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/race/DemoManager.h"
#include "game/race/FinishCelebration.h"
#include "game/race/StreakCallout.h"
#include "game/settings/Difficulty.h"
#include "game/settings/GameSettings.h"
#include "game/stairs/Climber.h"
#include "game/words/WordChecker.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Haptics.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/game/race/RaceTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class FinishCelebrationTest : public ::testing::Test {
protected:
    void SetUp() override { RaceTestKit::LoadRaceScene(h); }
    // The difficulty is static state that outlives a test, so it is put back for the next one.
    void TearDown() override { Difficulty::SetCurrent(Difficulty::Level::Normal); }

    // Plays until the race is decided, calling `each` after every frame.
    template <typename Each>
    void Play(RobotPlayer::Settings settings, Each each) {
        RobotPlayer robot(settings);
        auto* manager = Object::FindObjectOfType<DemoManager>();
        // The limit is 24000 frames, or 400 seconds of play; a race undecided by then fails the
        // assertion below.
        for (int i = 0; i < 60 * 400 && !manager->GameOver(); ++i) {
            // The robot acts first so that the frame handles its input, and both get the same time
            // step to keep their clocks together.
            robot.BeforeFrame(1.0f / 60.0f);
            h.StepWith(1.0f / 60.0f);
            // Runs after the deciding frame too, since the loop looks at GameOver only on its next
            // turn.
            each();
        }
        ASSERT_TRUE(manager->GameOver());
    }

    static RobotPlayer::Settings Fast(float mistakes = 0.0f) {
        RobotPlayer::Settings settings;
        settings.thinkSecondsMin = 0.3f;
        settings.thinkSecondsMax = 0.5f;
        settings.mistakeRate = mistakes;
        // A fixed seed makes the robot's random choices repeatable from run to run.
        settings.seed = 5;
        return settings;
    }

    // Adds up every active system with that name, so the burst may be split over several.
    int ConfettiAlive() const {
        int alive = 0;
        for (const ParticleSystem* system : Object::FindObjectsOfType<ParticleSystem>())
            if (system->gameObject().name() == "Confetti") alive += system->particleCount();
        return alive;
    }

    Harness h;
};

// The frame the player finishes: the burst, the stamp with the place easing in from large, the
// rising clip; then the hop lifts the player's body off its rest and lands it back.
TEST_F(FinishCelebrationTest, TheFinishBurstsStampsThePlaceHopsAndRises) {
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "reduced motion" : "full motion");
        GameSettings settings;
        settings.reducedMotion = calm;
        // Applied before the reload so that the new scene starts with the setting in force.
        GameSettings::Apply(settings);
        SceneManager::ReloadActiveScene();
        h.Step();
        auto* celebration = Object::FindObjectOfType<FinishCelebration>();
        ASSERT_NE(celebration, nullptr);
        // Without this, the rising clip from the first pass would satisfy the check in the second.
        Audio::Null()->ClearPlays();
        // Returns in the frame that decides the race, which is why the stamp can still be caught
        // at its starting size below.
        Play(Fast(), [] {});
        ASSERT_TRUE(celebration->Celebrated());
        EXPECT_EQ(celebration->Place(), 1);
        // Holds in both directions: confetti with full motion, none with reduced motion.
        EXPECT_EQ(ConfettiAlive() > 0, !calm);
        GameObject* stamp = GameObject::Find("Finish Stamp");
        ASSERT_NE(stamp, nullptr);
        EXPECT_EQ(stamp->GetComponentInChildren<Text>()->text(), "1st!");
        const auto& plays = Audio::Null()->plays();
        EXPECT_TRUE(std::any_of(plays.begin(), plays.end(),
                                [](const auto& p) { return p.clip == "finish_rise.wav"; }));

        Transform* body = Object::FindObjectOfType<DemoManager>()->Player()->transform().Find("Body");
        const float rest = 0.5f; // the prefab's body height
        float highest = body->localPosition().y, firstScale = stamp->transform().localScale().x,
              lastScale = 0;
        // Two thirds of a second, which has to cover the whole hop and the easing of the stamp,
        // because both are checked at rest afterwards.
        for (int i = 0; i < 40; ++i) {
            h.Step();
            highest = std::max(highest, body->localPosition().y);
            lastScale = stamp->transform().localScale().x;
        }
        if (calm) {
            EXPECT_FLOAT_EQ(highest, rest) << "no hop";
            EXPECT_FLOAT_EQ(firstScale, 1.0f) << "the stamp only fades in";
        } else {
            EXPECT_GT(highest, rest + 0.5f);
            EXPECT_GT(firstScale, 1.5f) << "the stamp starts large";
        }
        EXPECT_FLOAT_EQ(body->localPosition().y, rest) << "landed";
        EXPECT_FLOAT_EQ(lastScale, 1.0f);
        EXPECT_FLOAT_EQ(stamp->GetComponentInChildren<Text>()->color().a, 1.0f);
    }
    EXPECT_EQ(h.log().Count(LogLevel::Warning) + h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

// A race every bot finishes first has nothing to celebrate.
TEST_F(FinishCelebrationTest, ALostRaceIsNotCelebrated) {
    RobotPlayer::Settings slow;
    // With at least 30 seconds of thought for each move, the bots all finish first.
    slow.thinkSecondsMin = 30.0f;
    slow.thinkSecondsMax = 40.0f;
    Play(slow, [] {});
    // Leaves time for a celebration that would start late.
    h.StepSeconds(2.0f);
    EXPECT_FALSE(Object::FindObjectOfType<FinishCelebration>()->Celebrated());
    EXPECT_EQ(GameObject::Find("Finish Stamp"), nullptr);
    EXPECT_EQ(ConfettiAlive(), 0);
}

// Each verdict is felt (one pulse accepted, two refused) and the streak is called out the frame
// it reaches x3 and x5, not again while it stays, and anew after a refusal brings it back.
TEST_F(FinishCelebrationTest, VerdictsAreFeltAndStreaksCalledOut) {
    auto* checker = Object::FindObjectOfType<WordChecker>();
    int accepted = 0, refused = 0;
    std::vector<std::string> calls;
    checker->OnWordSubmitted.Subscribe([&](bool ok) { ++(ok ? accepted : refused); });
    std::vector<int> multipliers;
    // Read inside the event, so each entry is the multiplier as it stood when that verdict was
    // given.
    checker->OnWordSubmitted.Subscribe(
        [&](bool) { multipliers.push_back(checker->CurrentBonusStairsMultiplier()); });
    bool wasShowing = false;
    auto* callout = Object::FindObjectOfType<StreakCallout>();
    Play(Fast(0.3f), [&] {
        const GameObject* shown = GameObject::Find("Streak Callout");
        EXPECT_EQ(shown != nullptr, callout->Showing());
        // Records only the change from hidden to showing. A call-out replaced while still on
        // screen is therefore missed, so `calls` may be shorter than `expected`.
        if (shown && !wasShowing) calls.push_back(shown->GetComponentInChildren<Text>()->text());
        wasShowing = shown != nullptr;
    });
    EXPECT_GT(refused, 0);
    // These are totals, so the counters must stand at zero when the test begins.
    EXPECT_EQ(Haptics::count(Haptics::Pattern::Success), accepted);
    EXPECT_EQ(Haptics::count(Haptics::Pattern::Failure), refused);
    // The call-outs the multipliers ask for: each arrival at 3 or 5 from another value.
    std::vector<std::string> expected;
    // Multipliers 2, 3, 3, 1, 2, 3 give "Streak x3!" twice: the second 3 repeats its predecessor,
    // while the last one arrives from 2.
    int previous = 1;
    for (const int m : multipliers) {
        if ((m == 3 || m == 5) && m != previous) expected.push_back("Streak x" + std::to_string(m) + "!");
        previous = m;
    }
    // Guards against a run with too few streaks to prove anything; another seed or mistake rate
    // could cause one.
    ASSERT_GE(expected.size(), 3u);
    // Words closer together than the call-out lasts replace it while it shows.
    EXPECT_LE(calls.size(), expected.size());
    EXPECT_GE(calls.size(), 2u);
    for (const std::string& call : calls)
        EXPECT_NE(std::find(expected.begin(), expected.end(), call), expected.end()) << call;

    // Switched off, nothing is felt.
    GameSettings off;
    off.haptics = false;
    GameSettings::Apply(off);
    SceneManager::ReloadActiveScene();
    h.Step();
    // The counters carry on from the first race, so the second is judged by whether they move. Its
    // mistake rate is the same, so refusals are put to the test as well as acceptances.
    const int before = Haptics::count(Haptics::Pattern::Success) + Haptics::count(Haptics::Pattern::Failure);
    Play(Fast(0.3f), [] {});
    EXPECT_EQ(Haptics::count(Haptics::Pattern::Success) + Haptics::count(Haptics::Pattern::Failure), before);
}

} // namespace
