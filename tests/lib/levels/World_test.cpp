/*
 * Checks how a level index becomes an ordered list of sections, from a world through its level
 * groups down to rules, buckets and wrappers. Each test writes JSON as virtual files, loads a
 * world or a lone group, then calls GetLevel and compares section names or error texts. A rule
 * that lacks its section or bucket is logged and the level goes on, while a bad bucket, an empty
 * group entry or an unreachable index throws. Worlds share one path, so a test calls UnloadAll
 * before it loads a second one.
 */
#include "lib/levels/LevelSectionRuleException.h"
#include "lib/levels/RangedLevelGroup.h"
#include "lib/levels/SequentialLevelGroup.h"
#include "lib/levels/World.h"

#include "tests/lib/levels/LevelsKit.h"

#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace LevelsKit;
using Brindle::LevelManagement::ALevelGroup;
using Brindle::LevelManagement::LevelSectionRuleException;
using Brindle::LevelManagement::World;
using Engine::AssetDatabase;
using Engine::LogLevel;

namespace {

class WorldTest : public ::testing::Test {
protected:
    // Runs before each test body, so the level types are registered by the time a body loads JSON
    // that names them in "type".
    void SetUp() override { Brindle::LevelManagement::RegisterLevelsTypes(); }
    // The result of Load is dereferenced at once, so json must describe a World that loads. The
    // reference points at the database's asset; the caller does not own it.
    static World& LoadWorld(const std::string& json) {
        AssetDatabase::AddVirtualFile("levels/world.json", json);
        return *AssetDatabase::Load<World>("levels/world.json");
    }
    // Returns the message of an E thrown by GetLevel, or "no error" if nothing was thrown. An
    // exception of another type is not caught here and fails the test. std::out_of_range is a
    // logic_error, so asking for std::runtime_error does not accept it by accident.
    template <typename E>
    static std::string ErrorOf(World& world, int level) {
        try {
            world.GetLevel(level);
        } catch (const E& e) {
            return e.what();
        }
        return "no error";
    }
    // GoogleTest builds a new fixture for every test, so each test gets its own harness, through
    // which it reads the log and seeds the random numbers.
    Engine::Harness h;
};

TEST_F(WorldTest, LevelIndexMappingTable) {
    World& first = LoadWorld(R"({"type": "World", "_introductoryLevelGroups": [)" + AssetRef(Group("a", 3)) +
                             ", " + AssetRef(Group("b", 2)) + R"(], "_loopableLevelGroups": [)" +
                             AssetRef(Group("l", 4)) + "]}");
    EXPECT_EQ(first.IntroductoryLevelsCount(), 5);
    EXPECT_EQ(first.LoopableLevelsCount(), 4);
    EXPECT_EQ(first.LevelsCount(), 9);
    struct Case {
        int level;
        const char* section;
    };
    // Past the 5 introductory levels the index wraps over the 4 loopable ones: level 9 is (9 - 5)
    // % 4 = 0, so l0, and level 22 is 17 % 4 = 1, so l1.
    for (const Case& c :
         {Case{0, "a0"}, {2, "a2"}, {3, "b0"}, {4, "b1"}, {5, "l0"}, {8, "l3"}, {9, "l0"}, {22, "l1"}})
        EXPECT_EQ(Names(first.GetLevel(c.level)), c.section) << "level " << c.level;

    AssetDatabase::UnloadAll();
    World& second = LoadWorld(R"({"type": "World", "_introductoryLevelGroups": [)" + AssetRef(Group("i", 1)) +
                              R"(], "_loopableLevelGroups": [)" + AssetRef(Group("p", 2)) + ", " +
                              AssetRef(Group("q", 3)) + "]}");
    // Here the loop spans two groups, 2 + 3 = 5 levels after one introductory level. Level 5 is
    // loop index 4, which is q's index 2; level 6 wraps to loop index 0, so p0.
    for (const Case& c : {Case{0, "i0"}, {1, "p0"}, {2, "p1"}, {3, "q0"}, {5, "q2"}, {6, "p0"}})
        EXPECT_EQ(Names(second.GetLevel(c.level)), c.section) << "level " << c.level;
}

TEST_F(WorldTest, RangedGroupMapsRunsOfLevelsToRules) {
    // Each _range is a run length, not an end index: 2, 3 and 1 cover levels 0-1, 2-4 and 5.
    AssetDatabase::AddVirtualFile("levels/ranged.json", R"({"type": "RangedLevelGroup", "_ranges": [
        {"_range": 2, "_rules": [{"_section": )" + SectionRef("first") +
                                                            R"(}]},
        {"_range": 3, "_rules": [{"_section": )" + SectionRef("second") +
                                                            R"(}]},
        {"_range": 1, "_rules": [{"_section": )" + SectionRef("third") +
                                                            R"(}]}]})");
    auto* group = AssetDatabase::Load<ALevelGroup>("levels/ranged.json");
    EXPECT_EQ(group->LevelsCount(), 6);
    const char* expected[] = {"first", "first", "second", "second", "second", "third"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Names(group->GetLevel(i)), expected[i]) << i;
    // 6 is the first index past the end and -1 lies just before the start. ADD_FAILURE is not
    // fatal, so the other index is still tried if one of them fails to throw.
    for (int bad : {6, -1}) {
        try {
            group->GetLevel(bad);
            ADD_FAILURE() << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Invalid level index <b>" + std::to_string(bad) + "</b> for group <b>ranged.json</b>.");
        }
    }
}

TEST_F(WorldTest, WrappersGoAroundInWorldGroupRuleOrder) {
    const std::string groupWrapper =
        R"("_wrapper": {"_prependAdditionalRules": true, "_prependRule": )" + FixedRule({"G1"}) +
        R"(, "_appendAdditionalRules": true, "_appendRule": )" + FixedRule({"G2"}) + "}";
    // One FixedRule with three names is a single level of three sections, so this group has just
    // one level.
    AssetDatabase::AddVirtualFile("levels/abc.json", R"({"type": "SequentialLevelGroup", "_levels": [)" +
                                                         FixedRule({"A", "B", "C"}) + "], " + groupWrapper +
                                                         "}");
    AssetDatabase::AddVirtualFile("levels/plain.json", R"({"type": "SequentialLevelGroup", "_levels": [)" +
                                                           FixedRule({"A", "B", "C"}) + "]}");
    const std::string worldWrapper =
        R"("_wrapper": {"_prependAdditionalRules": true, "_prependRule": )" + FixedRule({"P", "Q"}) +
        R"(, "_appendAdditionalRules": true, "_appendRule": )" + FixedRule({"Z"}) + "}";
    World& world =
        LoadWorld(R"({"type": "World", "_introductoryLevelGroups": [{"asset": "levels/plain.json"}],
        "_loopableLevelGroups": [{"asset": "levels/abc.json"}], )" +
                  worldWrapper + "}");
    EXPECT_EQ(Names(world.GetLevel(0)), "P Q A B C Z");
    EXPECT_EQ(Names(world.GetLevel(0)), "P Q A B C Z") << "unshuffled rules give the same order every time";
    // Level 1 is the first loopable level, from abc.json. The group's G1 and G2 sit directly
    // around its rule and the world's P Q and Z go outside them; plain.json above has no wrapper
    // of its own.
    EXPECT_EQ(Names(world.GetLevel(1)), "P Q G1 A B C G2 Z");

    // NonAlloc appends to what the list holds.
    Brindle::LevelManagement::LevelSectionList level = world.GetLevel(0);
    world.GetLevelNonAlloc(0, level);
    EXPECT_EQ(Names(level), "P Q A B C Z P Q A B C Z");
}

TEST_F(WorldTest, BucketDrawsEverySectionOnceBeforeRepeating) {
    AssetDatabase::AddVirtualFile("levels/bucket.json", R"({"type": "LevelSectionBucket", "_sections": [)" +
                                                            SectionRef("x") + ", " + SectionRef("y") + ", " +
                                                            SectionRef("z") + "]}");
    // Level 0 draws as many sections as the bucket holds, so a full set is possible only without
    // repeats. Level 1 has a valid bucket but draws nothing, which gives an empty level and no
    // error.
    AssetDatabase::AddVirtualFile("levels/drawn.json", R"({"type": "SequentialLevelGroup", "_levels": [
        {"_rules": [{"_procedural": true, "_bucket": {"asset": "levels/bucket.json"}, "_drawsCount": 3}]},
        {"_rules": [{"_procedural": true, "_bucket": {"asset": "levels/bucket.json"}, "_drawsCount": 0}]}]})");
    auto* group = AssetDatabase::Load<ALevelGroup>("levels/drawn.json");
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        h.SeedRandom(seed);
        // The second round draws from the same bucket again, so having used up all three sections
        // must not leave it short.
        for (int round = 0; round < 2; ++round) {
            const auto level = group->GetLevel(0);
            // A set ignores the draw order, which depends on the seed, yet still exposes a repeat:
            // x, y, x would leave only two names.
            std::set<std::string> names;
            for (const auto& s : level)
                names.insert(s->gameObject().name());
            EXPECT_EQ(names, (std::set<std::string>{"x", "y", "z"})) << "seed " << seed << " round " << round;
        }
    }
    EXPECT_EQ(Names(group->GetLevel(1)), "") << "no draws";
}

TEST_F(WorldTest, BucketErrorsPassThroughTheGroup) {
    AssetDatabase::AddVirtualFile("levels/empty.json", R"({"type": "LevelSectionBucket"})");
    // The only entry is null, so a single draw is certain to hit it whatever the random numbers
    // are.
    AssetDatabase::AddVirtualFile(
        "levels/holey.json",
        R"({"type": "LevelSectionBucket", "_allowRepetitionWhenDrawing": true, "_sections": [null]})");
    AssetDatabase::AddVirtualFile("levels/g.json", R"({"type": "SequentialLevelGroup", "_levels": [
        {"_rules": [{"_procedural": true, "_bucket": {"asset": "levels/empty.json"}, "_drawsCount": 1}]},
        {"_rules": [{"_procedural": true, "_bucket": {"asset": "levels/holey.json"}, "_drawsCount": 1}]}]})");
    auto* group = AssetDatabase::Load<ALevelGroup>("levels/g.json");
    // The rule exception has its own catch, placed first, so it yields a fixed text and cannot
    // pass for one of the expected bucket messages.
    const auto errorOf = [&](int level) -> std::string {
        try {
            group->GetLevel(level);
        } catch (const LevelSectionRuleException&) {
            return "rule exception";
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_EQ(errorOf(0), "Bucket empty.json is empty!");
    EXPECT_EQ(errorOf(1), "Invalid section reference in bucket holey.json");
    // Bucket errors reach the caller as exceptions and are not logged as well.
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0);
}

TEST_F(WorldTest, MissingSectionOrBucketIsLoggedAndTheLevelGoesOn) {
    // The append rule's single entry is {}, with no _section, so it fails while the prepend rule
    // G1 is valid.
    const std::string groupWrapper = R"("_wrapper": {"_prependAdditionalRules": true, "_prependRule": )" +
                                     FixedRule({"G1"}) +
                                     R"(, "_appendAdditionalRules": true, "_appendRule": {"_rules": [{}]}})";
    // Level 0 puts a valid section before the entry without a bucket, to show that "kept" is
    // dropped too. A missing bucket is an error even with _drawsCount 0.
    AssetDatabase::AddVirtualFile("levels/broken.json", R"({"type": "SequentialLevelGroup", "_levels": [
        {"_rules": [{"_section": )" + SectionRef("kept") + R"(}, {"_procedural": true, "_drawsCount": 0}]},
        {"_rules": [{"_section": )" + SectionRef("fine") + R"(}]}], )" +
                                                            groupWrapper + "}");
    World& world =
        LoadWorld(R"({"type": "World", "_introductoryLevelGroups": [{"asset": "levels/broken.json"}],
        "_wrapper": {"_appendAdditionalRules": true, "_appendRule": )" +
                  FixedRule({"W"}) + "}}");
    // Level 0: the rule fails whole (nothing of it, no group wrapper); the world's wrapper still applies.
    EXPECT_EQ(Names(world.GetLevel(0)), "W");
    EXPECT_EQ(h.log().Count(LogLevel::Error, "Invalid <b>LevelSectionBucket</b> reference in level group "
                                             "<b>broken.json</b> at level index <b>0</b>."),
              1)
        << h.log().Dump();
    // Level 1: the group's append rule fails; its prepend stays.
    EXPECT_EQ(Names(world.GetLevel(1)), "G1 fine W");
    // The count covers both GetLevel calls: one entry means that level 0, whose rule failed, did
    // not run the group's wrapper.
    EXPECT_EQ(h.log().Count(
                  LogLevel::Error,
                  "Invalid <b>LevelSection</b> reference in wrap rules in level group <b>broken.json</b>."),
              1)
        << h.log().Dump();
}

// The world's own wrapper failing is logged the same way, and the group's sections stay.
TEST_F(WorldTest, MissingSectionInTheWorldsWrapperIsLoggedAndTheLevelKeepsItsSections) {
    World& world =
        LoadWorld(R"({"type": "World", "_introductoryLevelGroups": [)" + AssetRef(Group("a", 2)) +
                  R"(], "_wrapper": {"_prependAdditionalRules": true, "_prependRule": )" + FixedRule({"P"}) +
                  R"(, "_appendAdditionalRules": true, "_appendRule": {"_rules": [{}]}}})");
    // The prepended P and the group's a1 survive the failing append rule, and the log entry names
    // the world instead of a level group.
    EXPECT_EQ(Names(world.GetLevel(1)), "P a1");
    EXPECT_EQ(
        h.log().Count(LogLevel::Error,
                      "Invalid <b>LevelSection</b> reference in wrap rules in world <b>world.json</b>."),
        1)
        << h.log().Dump();
}

TEST_F(WorldTest, EmptyEntriesAndUnreachableIndexesAreClearErrors) {
    // The null entries sit at different positions, 1 and 0, so the messages below prove that the
    // reported entry index is the real one.
    World& world = LoadWorld(R"({"type": "World", "_name": "Holes", "_introductoryLevelGroups": [)" +
                             AssetRef(Group("a", 2)) + R"(, null], "_loopableLevelGroups": [null, )" +
                             AssetRef(Group("l", 3)) + "]}");
    EXPECT_EQ(world.Name(), "Holes");
    EXPECT_EQ(world.IntroductoryLevelsCount(), 2) << "empty entries add nothing";
    EXPECT_EQ(world.LoopableLevelsCount(), 3);
    // The text is built on request; the reloaded world at the end of this test, not refreshed,
    // still shows the placeholder.
    world.RefreshLevelCountInfo();
    EXPECT_EQ(world.LevelCountInfo(),
              "Introductory Level Count: 2\nLoopable Level Count: 3\nTotal Level Count: 5");
    // Level 0 belongs to the valid group at entry 0, yet the empty entry after it still makes the
    // call fail. The message uses the file name, not the _name "Holes".
    EXPECT_EQ(ErrorOf<std::runtime_error>(world, 0),
              "World world.json: entry 1 of _introductoryLevelGroups is empty (no level group).");
    // Level 2 is the first loopable one, and the error is about that list, not the hole among the
    // introductory groups.
    EXPECT_EQ(ErrorOf<std::runtime_error>(world, 2),
              "World world.json: entry 0 of _loopableLevelGroups is empty (no level group).");
    // A negative index is rejected before either hole is reported.
    EXPECT_EQ(ErrorOf<std::out_of_range>(world, -1), "Invalid levelIndex: -1");

    AssetDatabase::UnloadAll();
    World& introOnly =
        LoadWorld(R"({"type": "World", "_introductoryLevelGroups": [)" + AssetRef(Group("a", 2)) + "]}");
    EXPECT_EQ(Names(introOnly.GetLevel(1)), "a1");
    // With no loopable levels there is nothing to wrap over, so the first index past the
    // introductory levels is out of range.
    EXPECT_EQ(ErrorOf<std::out_of_range>(introOnly, 2),
              "Invalid levelIndex: 2 (world world.json has 2 introductory levels and no loopable levels)");
    World& fresh = *AssetDatabase::Load<World>("levels/world.json");
    EXPECT_EQ(fresh.LevelCountInfo(), "Total Level Count: -");
}

} // namespace
