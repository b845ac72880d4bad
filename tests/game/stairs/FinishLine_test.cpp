/*
 * Loads small scenes written as JSON text to check the two things a finish line does at different
 * times. On waking it writes its count into the static MaxStairsCount, where staircases find the
 * limit for their awards; on its first frame it moves level with the last stair of the staircase
 * it refers to. The static count outlives a scene, so the order in which lines wake and scenes
 * load decides the results here.
 */
#include "game/stairs/FinishLine.h"

#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/stairs/Staircase.h"
#include "tests/game/stairs/StairsTestKit.h"

#include <gtest/gtest.h>

#include <string>

using Engine::GameObject;
using Engine::Vector3;

namespace {

class FinishLineTest : public ::testing::Test {
protected:
    void SetUp() override { StairsTestKit::Prepare(); }

    // Builds one finish line object whose id is also its name, so GameObject::Find can look it up.
    // It starts at y and z of 100, far from any stair, which makes a move plain to see. An empty
    // reference leaves the _referenceStair key out altogether.
    static std::string Line(const std::string& id, int count, const std::string& reference = "stairs") {
        return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "position": [-5, 100, 100], "components": [
            {"type": "FinishLine", "_maxStairsCount": )" +
               std::to_string(count) +
               (reference.empty()
                    ? std::string()
                    : R"(, "_referenceStair": {"ref": ")" + reference + R"(", "component": "Staircase"})") +
               "}]}";
    }

    void Load(const std::string& objects) { h.LoadSceneText(StairsTestKit::Scene(objects)); }
    static Vector3 PositionOf(const char* name) { return GameObject::Find(name)->transform().position(); }

    Engine::Harness h;
};

TEST_F(FinishLineTest, StandsLevelWithTheLastStairAndKeepsItsOwnX) {
    struct Case {
        int count;
        Vector3 expected;
    };
    // The first stair stands at the staircase itself, so the last of 30 is 29 offsets on: 29 *
    // 0.25 = 7.25 up and 29 * 0.5 = 14.5 forward. With a count of 1 the line stands at the
    // staircase's own height and depth. The staircase's x of 2 must not replace the line's -5.
    for (const Case& c : {Case{30, Vector3(-5, 7.25f, 14.5f)}, Case{1, Vector3(-5, 0, 0)}}) {
        SCOPED_TRACE(c.count);
        Load(StairsTestKit::StaircaseObject("stairs", "[2, 0, 0]", "[0, 0.25, 0.5]") + "," +
             Line("line", c.count));
        EXPECT_EQ(FinishLine::MaxStairsCount, c.count) << "written when the line wakes";
        EXPECT_EQ(PositionOf("line"), Vector3(-5, 100, 100)) << "placed before its first frame, not at wake";
        h.Step();
        EXPECT_EQ(PositionOf("line"), c.expected);
    }
}

TEST_F(FinishLineTest, TheCountCompletesEveryStaircaseAndTheLastLineToWakeSetsIt) {
    Load(StairsTestKit::StaircaseObject("stairs", "[0, 0, 0]", "[0, 1, 1]") + "," +
         StairsTestKit::StaircaseObject("bot", "[3, 0, 0]", "[0, 1, 1]") + "," + Line("first", 12) + "," +
         Line("second", 7, "bot"));
    EXPECT_EQ(FinishLine::MaxStairsCount, 7);
    h.Step();
    EXPECT_EQ(PositionOf("first"), Vector3(-5, 11, 11)) << "each line places itself from its own count";
    EXPECT_EQ(PositionOf("second"), Vector3(-5, 6, 6));

    for (const char* name : {"stairs", "bot"}) {
        auto* staircase = GameObject::Find(name)->GetComponent<Staircase>();
        // Both staircases stop at 7, even the one whose own line carries 12, because they share
        // the single static count.
        staircase->AddStairs(9, true);
        EXPECT_EQ(staircase->StairsCount(), 7) << name;
        EXPECT_TRUE(staircase->Completed()) << name;
    }
}

TEST_F(FinishLineTest, ASceneWithoutALineKeepsTheLastCount) {
    Load(StairsTestKit::StaircaseObject("stairs", "[0, 0, 0]", "[0, 1, 1]"));
    auto* staircase = GameObject::Find("stairs")->GetComponent<Staircase>();
    staircase->AddStairs(11, true);
    EXPECT_EQ(staircase->StairsCount(), 10) << "10 before any line wakes";
    EXPECT_TRUE(staircase->Completed());

    // The middle scene's line writes 4, and the scene loaded after it has no line to write
    // anything else, so an award of 11 is cut to 4 there.
    Load(StairsTestKit::StaircaseObject("stairs", "[0, 0, 0]", "[0, 1, 1]") + "," + Line("line", 4));
    Load(StairsTestKit::StaircaseObject("stairs", "[0, 0, 0]", "[0, 1, 1]"));
    // Each load makes new objects, so the staircase has to be looked up again.
    staircase = GameObject::Find("stairs")->GetComponent<Staircase>();
    staircase->AddStairs(11, true);
    EXPECT_EQ(staircase->StairsCount(), 4);
}

TEST_F(FinishLineTest, WithoutAReferenceStaircaseTheLineStaysAndSaysSo) {
    Load(Line("line", 5, ""));
    h.Step();
    // Only the placing needs a reference staircase; the count is written without one.
    EXPECT_EQ(FinishLine::MaxStairsCount, 5);
    EXPECT_EQ(PositionOf("line"), Vector3(-5, 100, 100));
    EXPECT_EQ(h.log().Count(Engine::LogLevel::Warning,
                            "FinishLine \"line\" has no reference staircase to stand level with"),
              1)
        << h.log().Dump();
}

} // namespace
