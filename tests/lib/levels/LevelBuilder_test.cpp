/*
 * Checks how level sections are sized, lined up along an axis and rebuilt from one level to the
 * next. The positioner is tested alone on plain boxes first. The builder tests then load a JSON
 * scene whose LevelBuilder points to a world in virtual asset files; Build(n) gathers the sections
 * of level n and the positioner on the same object places them, optionally between a start and an
 * end section. Asset files have to be added before the scene that refers to them is loaded, and
 * the level types registered before either is used.
 */
#include "lib/levels/BoxLinearPositioner.h"
#include "lib/levels/LevelBuilder.h"
#include "lib/levels/LevelFactory.h"
#include "lib/levels/LevelSection.h"
#include "lib/levels/LinearLevelPositioner.h"
#include "lib/levels/World.h"

#include "tests/lib/levels/LevelsKit.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "tests/engine/core/MathPrinters.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace LevelsKit;
using Brindle::Enums::Axis;
using Brindle::LevelManagement::LevelBuilder;
using Brindle::LevelManagement::LevelSection;
using Brindle::LevelManagement::LinearLevelPositioner;
using Engine::AssetDatabase;
using Engine::GameObject;
using Engine::LogLevel;
using Engine::Vector3;

namespace {

// GoogleTest makes a new fixture for each test, so each one starts with its own harness. SetUp
// runs after the harness is constructed and registers the component types that the scene texts
// name.
class LevelBuildingTest : public ::testing::Test {
protected:
    void SetUp() override { Brindle::LevelManagement::RegisterLevelsTypes(); }
    static LevelSection* Box(Vector3 size) {
        auto* section = GameObject::Create("Box")->AddComponent<LevelSection>();
        section->SetSize(size);
        return section;
    }
    Engine::Harness h;
};

// Sections are placed face to face along the direction, with the margin between them, and each
// centre lies half a size further on. Started outside, depths 2 and 4 give centres 1 and 2 + 2 =
// 4; with the first box centred on the start, its far face is at 1 and the second centre at 1 + 2
// = 3.
TEST_F(LevelBuildingTest, PositioningTable) {
    struct Case {
        const char* what;
        Axis direction;
        bool outside;
        float margin;
        std::vector<Vector3> sizes;
        std::vector<Vector3> centres;
    };
    const Case cases[] = {
        {"forward, start outside", Axis::Forward, true, 0, {{1, 1, 2}, {1, 1, 4}}, {{0, 0, 1}, {0, 0, 4}}},
        {"forward, centred on start",
         Axis::Forward,
         false,
         0,
         {{1, 1, 2}, {1, 1, 4}},
         {{0, 0, 0}, {0, 0, 3}}},
        {"backward", Axis::Backward, true, 0, {{1, 1, 2}}, {{0, 0, -1}}},
        {"right with margin",
         Axis::Right,
         true,
         0.5f,
         {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
         {{0.5f, 0, 0}, {2, 0, 0}, {3.5f, 0, 0}}},
        {"down, other axes from start",
         Axis::Down,
         true,
         0,
         {{3, 2, 5}, {7, 1, 9}},
         {{10, -1, 20}, {10, -2.5f, 20}}},
    };
    for (const Case& c : cases) {
        BoxLinearPositioner positioner;
        positioner.SetDirection(c.direction);
        positioner.SetStartPositionOutsideFirstBox(c.outside);
        positioner.SetMargin(c.margin);
        // Only this row starts away from the origin. The boxes move down from y = 0 to -1 and
        // -2.5, while x = 10 and z = 20 are kept whatever the widths and depths are.
        if (c.direction == Axis::Down) positioner.SetStartPosition({10, 0, 20});
        std::vector<LevelSection*> boxes;
        for (Vector3 size : c.sizes)
            boxes.push_back(Box(size));
        positioner.Arrange(boxes);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(boxes[i]->transform().position(), c.centres[i]) << c.what << ", box " << i;
    }
    BoxLinearPositioner().Arrange(std::vector<LevelSection*>{}); // nothing to do
}

TEST_F(LevelBuildingTest, EditingTheSizeKeepsItPositiveAndScalesTheScalables) {
    // The negative width checks that loading applies the same rule as SetSize, and the null entry
    // that an unfilled slot in the list of scalables is passed over.
    h.LoadSceneText(R"({ "objects": [
      { "id": "section", "name": "Section", "components": [ { "type": "LevelSection", "_size": [-2, 1, 3],
          "_optionalScalables": [ { "ref": "floor", "component": "Transform" }, null ] } ] },
      { "id": "floor", "name": "Floor", "parent": "section" } ] })");
    auto* section = GameObject::Find("Section")->GetComponent<LevelSection>();
    EXPECT_EQ(section->Size(), Vector3(2, 1, 3)) << "the file's value, as an editor would store it";
    EXPECT_EQ(GameObject::Find("Floor")->transform().localScale(), Vector3(2, 1, 3));
    // A second change replaces the floor's scale with the new size; it is not multiplied onto the
    // scale left by the first.
    section->SetSize({4, -5, 6});
    EXPECT_EQ(section->Size(), Vector3(4, 5, 6));
    EXPECT_EQ(GameObject::Find("Floor")->transform().localScale(), Vector3(4, 5, 6));
}

// A builder at (0, 0, 10) along Forward, with start and end sections in the scene, over a world
// whose four levels hold: a b; a c; c c; (a missing bucket: nothing).
std::string BuilderScene(bool pool, bool prepend = true, bool append = true) {
    // Adds the files as a side effect and returns only the scene text. The world refers to the
    // group, the group holds the four levels in order, and the section names in the rules are
    // matched by the SectionRef calls below, whose numbers are the depths 2, 4 and 1 used in the
    // expected positions.
    AssetDatabase::AddVirtualFile("levels/group.json", R"({"type": "SequentialLevelGroup", "_levels": [
        )" + FixedRule({"a", "b"}) + ", " + FixedRule({"a", "c"}) +
                                                           ", " + FixedRule({"c", "c"}) + R"(,
        {"_rules": [{"_procedural": true}]}]})");
    AssetDatabase::AddVirtualFile(
        "levels/world.json",
        R"({"type": "World", "_introductoryLevelGroups": [{"asset": "levels/group.json"}]})");
    SectionRef("a", 2);
    SectionRef("b", 4);
    SectionRef("c", 1);
    return R"({ "objects": [
      { "id": "start", "name": "Start", "components": [ { "type": "LevelSection", "_size": [1, 1, 1] } ] },
      { "id": "end", "name": "End", "components": [ { "type": "LevelSection", "_size": [1, 1, 3] } ] },
      { "id": "builder", "name": "Builder", "position": [0, 0, 10], "components": [
          { "type": "LevelBuilder", "_world": {"asset": "levels/world.json"}, "_poolLevelSections": )" +
           std::string(pool ? "true" : "false") + R"( },
          { "type": "LinearLevelPositioner", "_prependLevelSectionInstance": )" +
           (prepend ? "true" : "false") +
           R"(, "_startSection": { "ref": "start", "component": "LevelSection" }, "_appendLevelSectionInstance": )" +
           (append ? "true" : "false") +
           R"(, "_endSection": { "ref": "end", "component": "LevelSection" } } ] } ] })";
}

float Z(const LevelSection* s) {
    return s->transform().position().z;
}

TEST_F(LevelBuildingTest, PooledRebuildReusesInstancesAndPlacesBetweenStartAndEnd) {
    h.LoadSceneText(BuilderScene(true));
    auto* builder = GameObject::Find("Builder")->GetComponent<LevelBuilder>();
    std::vector<int> built;
    builder->OnLevelBuilt.Subscribe([&built](int level) { built.push_back(level); });

    builder->Build(0);
    ASSERT_EQ(Names(builder->Level()), "a (Clone) b (Clone)");
    // Copied by value, since the next Build changes the builder's own list and the old pointers
    // are needed for comparison.
    const std::vector<LevelSection*> first = builder->Level();
    // Start (depth 1) at 10.5, a (2) at 12, b (4) at 15, end (3) at 18.5.
    EXPECT_FLOAT_EQ(Z(GameObject::Find("Start")->GetComponent<LevelSection>()), 10.5f);
    EXPECT_FLOAT_EQ(Z(first[0]), 12.0f);
    EXPECT_FLOAT_EQ(Z(first[1]), 15.0f);
    EXPECT_FLOAT_EQ(Z(GameObject::Find("End")->GetComponent<LevelSection>()), 18.5f);

    builder->Build(1);
    const std::vector<LevelSection*> second = builder->Level();
    // Level 1 is a and c: a comes back out of its pool, while c needs an instance of its own.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0], first[0]) << "template a, used once in each level: the same instance";
    EXPECT_NE(second[1], first[1]);
    EXPECT_FALSE(first[1]->gameObject().activeSelf()) << "b's instance waits in its pool, switched off";
    EXPECT_TRUE(second[0]->gameObject().activeSelf());

    builder->Build(2); // c twice: two instances
    ASSERT_EQ(builder->Level().size(), 2u);
    // One pooled instance cannot stand in two places, so the second c has to be a separate object.
    EXPECT_NE(builder->Level()[0], builder->Level()[1]);
    EXPECT_FALSE(first[0]->gameObject().activeSelf());
    EXPECT_EQ(built, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();

    // A failing lookup passes through before anything is disposed.
    EXPECT_THROW(builder->Build(7), std::out_of_range);
    // The world has levels 0 to 3, so 7 is out of range. The builder's list is already emptied
    // when the lookup throws, yet the objects of level 2 were not returned to their pools.
    EXPECT_TRUE(builder->Level().empty());
    EXPECT_TRUE(second[1]->gameObject().activeSelf()) << "the previous level stays in the scene";

    // A level whose rule fails is built from what was gathered: nothing between start and end.
    builder->Build(3);
    EXPECT_TRUE(builder->Level().empty());
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1) << h.log().Dump();
    // With no sections between them, the start fills 10 to 11 and the end, 3 deep, is centred at
    // 11 + 1.5.
    EXPECT_FLOAT_EQ(Z(GameObject::Find("End")->GetComponent<LevelSection>()), 12.5f);
}

TEST_F(LevelBuildingTest, UnpooledRebuildDestroysThePreviousCopies) {
    h.LoadSceneText(BuilderScene(false, false, false));
    auto* builder = GameObject::Find("Builder")->GetComponent<LevelBuilder>();
    builder->Build(0);
    const std::vector<LevelSection*> first = builder->Level();
    // Ref turns false once its object is destroyed. The raw pointers in first do not, so they must
    // not be followed after the step below.
    Engine::Ref<LevelSection> a(first[0]);
    // Without a start section, a itself begins at the builder's z of 10 and, being 2 deep, is
    // centred at 11.
    EXPECT_FLOAT_EQ(Z(first[0]), 11.0f);
    builder->Build(1);
    h.Step(); // destruction happens at the end of the frame
    EXPECT_FALSE(a) << "the copy of the previous level is gone";
    EXPECT_EQ(builder->Level().size(), 2u);
    // Start and End belong to the scene and stay there even though this positioner does not use
    // them; a leftover copy of level 0 would raise the count.
    EXPECT_EQ(Engine::Object::FindObjectsOfType<LevelSection>().size(), 4u) << "start, end and two sections";
}

TEST_F(LevelBuildingTest, MissingReferencesAreReportedByName) {
    struct Case {
        std::string scene;
        const char* message;
    };
    // Called for its side effect alone: it adds levels/world.json, which the second and third
    // scenes refer to. The returned scene text is not used.
    BuilderScene(true);
    const Case cases[] = {
        {R"({ "objects": [ { "id": "b", "name": "Lone", "components": [ { "type": "LevelBuilder" }, { "type": "LinearLevelPositioner" } ] } ] })",
         "LevelBuilder on Lone has no world (_world); level 0 is not built."},
        {R"({ "objects": [ { "id": "b", "name": "Lone", "components": [ { "type": "LevelBuilder", "_world": {"asset": "levels/world.json"} } ] } ] })",
         "LevelBuilder on Lone has no level positioner on its object (a LinearLevelPositioner, say); level 0 "
         "is not built."},
        {R"({ "objects": [ { "id": "b", "name": "Lone", "components": [ { "type": "LevelBuilder", "_world": {"asset": "levels/world.json"} },
            { "type": "LinearLevelPositioner", "_prependLevelSectionInstance": true } ] } ] })",
         "LinearLevelPositioner on Lone: _prependLevelSectionInstance is on but its section is not set; "
         "levels are placed without it."},
    };
    for (const Case& c : cases) {
        h.LoadSceneText(c.scene);
        // Cleared after loading so that only messages from the two builds are counted.
        h.log().Clear();
        auto* builder = GameObject::Find("Lone")->GetComponent<LevelBuilder>();
        builder->Build(0);
        builder->Build(0);
        // The builder reports a missing world or positioner at every Build, so two builds give 2
        // errors. The positioner reports its missing section only once, so messages that begin
        // with "Li" expect 2 - 1 = 1; the second letter tells them from those that begin with
        // "Le".
        EXPECT_EQ(h.log().Count(LogLevel::Error), 2 - (c.message[0] == 'L' && c.message[1] == 'i'))
            << h.log().Dump();
        EXPECT_GE(h.log().Count(LogLevel::Error, c.message), 1) << h.log().Dump();
    }
}

} // namespace
