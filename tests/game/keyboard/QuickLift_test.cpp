/*
 * Traces three letters on the race scene's wheel, with the finger arriving on the last letter in
 * one frame and lifting in the very next, and expects a confirmed word that holds all three. The
 * same trace runs on the scene as it stands and on a copy with the keyboard object moved behind
 * the letters, because that order decides who reads the touch first within a frame.
 */
#include "tests/game/keyboard/KeyboardTestKit.h"

#include "engine/assets/AssetDatabase.h"
#include "game/race/DemoManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Engine;
using namespace KeyboardTestKit;

namespace {

// The race scene as shipped (the keyboard reads the touch before its letter buttons), or with
// the keyboard's object written after the buttons, so that they read it first.
std::string RaceScene(bool buttonsFirst) {
    nlohmann::json scene = nlohmann::json::parse(AssetDatabase::ReadFile("scenes/race.json"));
    if (buttonsFirst) {
        auto& objects = scene["objects"];
        auto keyboard = std::find_if(objects.begin(), objects.end(),
                                     [](const nlohmann::json& o) { return o["id"] == "keyboard"; });
        // Copied out before the erase, which shifts the array and invalidates iterators from that
        // position on; for the same reason the last letter is looked up only afterwards.
        nlohmann::json moved = *keyboard;
        objects.erase(keyboard);
        auto lastLetter = std::find_if(objects.begin(), objects.end(),
                                       [](const nlohmann::json& o) { return o["id"] == "letter3Text"; });
        objects.insert(lastLetter + 1, moved);
    }
    return scene.dump();
}

TEST(QuickLift, ALetterReachedTheFrameBeforeTheLiftIsPartOfTheWord) {
    for (const bool buttonsFirst : {false, true}) {
        SCOPED_TRACE(buttonsFirst ? "buttons before keyboard" : "scene as shipped");
        Rig rig(RaceScene(buttonsFirst), Harness::Options{});
        ASSERT_EQ(rig.h.log().Count(LogLevel::Error), 0) << rig.h.log().Dump();
        auto* manager = Object::FindObjectOfType<DemoManager>();
        manager->StartGame();
        // The limit of 600 frames turns a race that never starts into a failed assertion instead
        // of an endless loop.
        for (int i = 0; i < 600 && !manager->RaceStarted(); ++i)
            rig.h.Step();
        ASSERT_TRUE(manager->RaceStarted());

        const std::string word = rig.checker->WordToFind().substr(0, 3);
        const std::vector<LetterButton*> path = rig.Path(word);
        int confirmed = 0, cancelled = 0;
        const auto c1 = rig.keyboard->OnWordConfirmed.Subscribe([&] { ++confirmed; });
        const auto c2 = rig.keyboard->OnWordCancelled.Subscribe([&] { ++cancelled; });
        rig.Press(path[0]);
        rig.SlideTo(path[1]);
        // Straight onto the third letter in one frame, and up in the next.
        rig.h.PointerMove(Rig::Centre(path[2]));
        rig.h.Step();
        rig.h.PointerUp(Rig::Centre(path[2]));
        rig.h.Step();
        EXPECT_EQ(confirmed, 1);
        EXPECT_EQ(cancelled, 0);
        EXPECT_EQ(rig.checker->CheckedWord(), word);
        // The handlers hold references to the two counters, which go out of scope before the rig
        // does, so they are removed first.
        rig.keyboard->OnWordConfirmed.Unsubscribe(c1);
        rig.keyboard->OnWordCancelled.Unsubscribe(c2);
    }
}

} // namespace
