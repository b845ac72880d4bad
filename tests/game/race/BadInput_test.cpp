/*
 * Feeds the game input far outside the ordinary and checks that it carries on: a word list of
 * pseudo-random bytes, one of a hundred megabytes, extreme screen sizes, and pointer positions
 * that are remote, infinite or not a number. The word lists are served as virtual files and loaded
 * through a small scene with a single Dictionary. The screen test lets a robot play instead and
 * then looks for errors in the log.
 */
#include "game/GameTypes.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/race/DemoManager.h"
#include "game/words/Dictionary.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace Engine;

namespace {

// The asset name is pasted into the JSON as it is, so it must not contain quotes or backslashes.
std::string DictionaryScene(const char* asset) {
    return std::string(
               R"({"objects": [{"id": "words", "components": [{"type": "Dictionary", "_words": {"asset": ")") +
           asset + R"("}}]}]})";
}

TEST(BadInput, WordListOfBinaryGarbageGivesOnlyTheLetterRunsInIt) {
    Harness h;
    RegisterGameTypes();
    std::string garbage;
    std::uint32_t x = 12345;
    for (int i = 0; i < 1 << 16; ++i) {
        // A linear congruential step that wraps at 32 bits, so every run sees the same bytes. The
        // top byte is used because the low bits of such a generator repeat after short periods.
        x = x * 1664525u + 1013904223u;
        garbage.push_back(static_cast<char>(x >> 24));
    }
    garbage[100] = '\0'; // embedded zero bytes are just separators
    AssetDatabase::AddVirtualFile("words/garbage.bin", garbage);
    h.LoadSceneText(DictionaryScene("words/garbage.bin"));
    const Dictionary* d = Object::FindObjectOfType<Dictionary>();
    ASSERT_NE(d, nullptr);
    for (std::string_view w : d->Words()) {
        ASSERT_GE(w.size(), 2u);
        ASSERT_LE(w.size(), 8u);
        for (char c : w)
            ASSERT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    }
    h.Step();
}

TEST(BadInput, AHundredMegabyteWordListParsesInOnePass) {
    Harness h;
    RegisterGameTypes();
    std::string big;
    big.reserve(100u << 20);
    const char* words[] = {"cart\n", "trace\r\n", "caterpillars\n", "at\n", "x\n"};
    std::size_t n = 0, taken = 0;
    while (big.size() < (100u << 20)) {
        const std::size_t k = n++ % 5;
        big += words[k];
        taken += k == 0 || k == 1 || k == 3; // cart, trace, at
    }
    // Moved to spare a second copy of the hundred megabytes; big is not read again, which is why
    // taken was counted in the loop.
    AssetDatabase::AddVirtualFile("words/big.txt", std::move(big));
    h.LoadSceneText(DictionaryScene("words/big.txt"));
    const Dictionary* d = Object::FindObjectOfType<Dictionary>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DistinctCount(), 3u); // cart, trace, at: the rest too long or too short
    // Words() keeps every repetition, while DistinctCount() counts each spelling once.
    EXPECT_EQ(d->Words().size(), taken);
}

// The race keeps running, and the wheel stays where a finger can reach it, on odd screens.
TEST(BadInput, OddScreenSizesAndPointersOutsideTheWindow) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{1, 1}, Case{4000, 300}, Case{300, 4000}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Harness::Options options;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        Harness h(options);
        RegisterGameTypes();
        h.LoadBuildIndex(0);
        RobotPlayer robot(RobotPlayer::Settings{});
        // 1200 frames of 1/60 s give the robot 20 seconds.
        for (int i = 0; i < 60 * 20; ++i) {
            robot.BeforeFrame(1.0f / 60.0f);
            h.Step();
        }
        const float inf = std::numeric_limits<float>::infinity();
        for (Vector2 p :
             {Vector2(-500, -500), Vector2(1e9f, 1e9f), Vector2(inf, -inf), Vector2(std::nanf(""), 3)}) {
            h.PointerDown(p);
            h.Step();
            h.PointerMove(Vector2(p.x * 2, p.y));
            h.Step();
            h.PointerUp(p);
            h.Step();
        }
        EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();
        EXPECT_TRUE(robot.startClicked());
        if (c.width > 1) {
            EXPECT_GT(robot.wordsTried(), 0); // the wheel was reachable
        }
    }
}

} // namespace
