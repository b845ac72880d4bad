/*
 * Races climbers up staircases in scenes assembled from JSON strings, and checks how a placing is
 * decided, shown and reported. Lane and Window each produce a fragment of the object list, and
 * RaceScene joins them around a manager and a finish line. The fixture's Finish drives one climber
 * to the top before it returns, so the order of those calls in a test is the order of arrival.
 * Frames are stepped between the last arrival and the reading of windows or analytics, because the
 * verdict is not complete in the arrival frame.
 */
#include "game/GameTypes.h"
#include "game/race/DemoManager.h"
#include "game/stairs/Climber.h"
#include "game/stairs/FinishLine.h"
#include "game/stairs/Staircase.h"
#include "game/stairs/StaircaseAI.h"

#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// The text starts with a comma, so a lane can only follow another object in the list. The climber
// finds its staircase by id: Lane("bot1", -2, true) yields "bot1Stairs" and a "bot1" that refers
// to it.
std::string Lane(const std::string& id, float x, bool bot, const std::string& tag = "") {
    std::string s = R"(,
  {"id": ")" + id + R"(Stairs", "position": [)" +
                    std::to_string(x) + R"(, 0, 0], "components": [
     {"type": "Staircase", "_stairPrefab": {"asset": "prefabs/floating_stair.json", "component": "FloatingStair"}, "_stairsOffset": [0, 0.25, 0.5], "_stairSpawnDeltaSeconds": 0})";
    // Equal bounds leave no spread in the guess time. The tests do not wait for a guess; they add
    // a bot's stairs through Finish.
    if (bot) s += R"(, {"type": "StaircaseAI", "_minWordGuessTime": 1000, "_maxWordGuessTime": 1000})";
    // The tag key is written only when a tag is given, so an untagged lane has no such entry at
    // all.
    s += R"(]},
  {"id": ")" +
         id + R"(", "name": ")" + id + R"(", "prefab": "prefabs/climber.json", )" +
         (tag.empty() ? "" : "\"tag\": \"" + tag + "\", ") + R"("position": [)" + std::to_string(x) +
         R"(, 0, -0.5], "components": [{"type": "Climber", "_staircase": {"ref": ")" + id +
         R"(Stairs", "component": "Staircase"}}]})";
    return s;
}

// The child's id is the window's id plus "Text", which is what the manager's references rely on:
// Window("win") yields "win" and "winText".
std::string Window(const std::string& id) {
    return R"(,
  {"id": ")" +
           id + R"(", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "WindowUI"}]},
  {"id": ")" +
           id + R"(Text", "parent": ")" + id +
           R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
}

// The finish line refers to "playerStairs", so the lanes must include one with the id "player",
// whether or not it carries the tag.
std::string RaceScene(const std::string& lanes) {
    return R"({"objects": [
  {"id": "input"},
  {"id": "manager", "components": [{"type": "DemoManager", "_playerInput": {"ref": "input"},
     "_winWindow": {"ref": "win", "component": "WindowUI"}, "_defeatWindow": {"ref": "defeat", "component": "WindowUI"},
     "_winMessage": {"ref": "winText", "component": "Text"}, "_defealtMessage": {"ref": "defeatText", "component": "Text"}}]})" +
           Window("win") + Window("defeat") + lanes + R"(,
  {"id": "finish", "components": [{"type": "FinishLine", "_referenceStair": {"ref": "playerStairs", "component": "Staircase"}, "_maxStairsCount": 5}]}
]})";
}

class DemoManagerTest : public ::testing::Test {
protected:
    // The scene text names its components by type, so the types are registered before a test loads
    // anything.
    void SetUp() override { RegisterGameTypes(); }
    Staircase* Stairs(const char* id) { return GameObject::Find(id)->GetComponent<Staircase>(); }
    Climber* ClimberOf(const char* id) { return GameObject::Find(id)->GetComponent<Climber>(); }
    // Completes the staircase and lets its climber walk to the top.
    void Finish(const char* climber, const char* stairs) {
        // Five stairs match the finish line's _maxStairsCount in RaceScene; change both together.
        Stairs(stairs)->AddStairs(5, false);
        // The limit of 1200 frames, 20 seconds at 60 a second, ends the wait for a climber that
        // never arrives.
        for (int i = 0; i < 60 * 20 && !ClimberOf(climber)->FinishLineReached(); ++i)
            h.Step();
        // A fatal assertion in a helper leaves only the helper, so the calling test runs on after
        // a failure here.
        ASSERT_TRUE(ClimberOf(climber)->FinishLineReached()) << climber;
    }
    const std::string& Text(const char* id) {
        // Inside this class the plain name Text means the method, so the component type needs its
        // namespace.
        return GameObject::Find(id)->GetComponent<Engine::Text>()->text();
    }
    bool Shown(const char* id) { return GameObject::Find(id)->GetComponent<Canvas>()->enabled(); }
    Harness h;
};

// Among these cases only first place carries an exclamation mark. The suffix goes by the whole
// number and not by its last digit, and zero and negative places fall to "th".
TEST(DemoManagerText, PlacementSuffixes) {
    struct Case {
        int place;
        const char* suffix;
    };
    for (const Case& c :
         {Case{1, "st!"}, Case{2, "nd"}, Case{3, "rd"}, Case{4, "th"}, Case{0, "th"}, Case{-1, "th"},
          Case{11, "th"}, Case{12, "th"}, Case{13, "th"}, Case{21, "th"}, Case{22, "th"}}) {
        EXPECT_STREQ(DemoManager::GetNumberSuffix(c.place), c.suffix) << c.place;
    }
    EXPECT_EQ(DemoManager::GetPlacementString(3), "You placed\n3rd");
}

TEST_F(DemoManagerTest, PlayerFinishingWithTwoBotsAheadPlacesThird) {
    h.LoadSceneText(RaceScene(Lane("player", 0, false, "Player") + Lane("bot1", -2, true) +
                              Lane("bot2", 2, true) + Lane("bot3", 4, true)));
    h.Step();
    auto* manager = Object::FindObjectOfType<DemoManager>();
    manager->StartGame();
    for (StaircaseAI* bot : Object::FindObjectsOfType<StaircaseAI>())
        EXPECT_TRUE(bot->Adding());
    Finish("bot1", "bot1Stairs");
    Finish("bot2", "bot2Stairs");
    // The player and bot3 are still climbing, so two arrivals alone decide nothing.
    EXPECT_FALSE(manager->GameOver());
    Finish("player", "playerStairs");
    h.StepSeconds(0.5f);
    EXPECT_TRUE(manager->GameOver());
    EXPECT_EQ(Text("defeatText"), "You placed\n3rd");
    EXPECT_TRUE(Shown("defeat"));
    EXPECT_FALSE(Shown("win"));
    // The second event is the result. Third place counts as completed although it opens the defeat
    // window, and the score is the place itself.
    ASSERT_EQ(h.analytics().size(), 2u);
    EXPECT_TRUE(h.analytics()[1].completed);
    EXPECT_EQ(h.analytics()[1].score, 3.0f);
    // Decided for good: a bot finishing later changes nothing.
    Finish("bot3", "bot3Stairs");
    h.Step();
    EXPECT_EQ(h.analytics().size(), 2u);
    EXPECT_EQ(Text("defeatText"), "You placed\n3rd");
}

TEST_F(DemoManagerTest, AllBotsFirstSwitchesThePlayerOffAndPlacesLast) {
    h.LoadSceneText(RaceScene(Lane("player", 0, false, "Player") + Lane("bot1", -2, true)));
    // Taken while the object is still active, so the later check does not depend on finding one
    // that has been switched off.
    Ref<GameObject> input(GameObject::Find("input"));
    h.Step();
    Finish("bot1", "bot1Stairs");
    h.StepSeconds(0.5f);
    ASSERT_TRUE(input);
    EXPECT_FALSE(input->activeSelf());
    // One bot ahead puts the player second, but the analytics below report an uncompleted race
    // with -1 and not the place.
    EXPECT_EQ(Text("defeatText"), "All players finished\n\nYou placed\n2nd");
    EXPECT_FALSE(h.analytics().back().completed);
    EXPECT_EQ(h.analytics().back().score, -1.0f);
}

TEST_F(DemoManagerTest, WinnerSeesTheWinWindowAfterATenthOfASecond) {
    h.LoadSceneText(RaceScene(Lane("player", 0, false, "Player") + Lane("bot1", -2, true)));
    h.Step();
    Finish("player", "playerStairs");
    // Finish stops in the arrival frame, which is before the delay has run out; 0.15 s more takes
    // it past the tenth.
    EXPECT_FALSE(Shown("win"));
    h.StepSeconds(0.15f);
    EXPECT_TRUE(Shown("win"));
    EXPECT_EQ(Text("winText"), "You placed\n1st!");
    EXPECT_EQ(h.analytics().back().score, 1.0f);
}

TEST_F(DemoManagerTest, NoBotsDecidesAtOnceAndPlayerTagsAreChecked) {
    h.LoadSceneText(RaceScene(Lane("player", 0, false, "Player")));
    h.Step(2);
    // With no bots, "all bots have finished" holds from the start, and nobody ahead makes the
    // place 0 + 1.
    EXPECT_EQ(Text("defeatText"), "All players finished\n\nYou placed\n1st!");

    h.LoadSceneText(RaceScene(Lane("player", 0, false, "Player") + Lane("second", 2, false, "Player") +
                              Lane("bot1", -2, true)));
    // No frame is stepped after loading, so the tags are checked while the scene loads.
    EXPECT_EQ(h.log().Count(LogLevel::Warning, "Two climbers have the Player tag!"), 1);
    auto* manager = Object::FindObjectOfType<DemoManager>();
    EXPECT_EQ(manager->Player(), ClimberOf("second"));
    EXPECT_EQ(manager->Bots().size(), 1u); // the earlier tagged one takes no part

    h.LoadSceneText(RaceScene(Lane("player", 0, true) + Lane("bot1", -2, true)));
    EXPECT_EQ(h.log().Count(LogLevel::Error, "No climber with Player tag found on the scene!"), 1);
    h.Step(3);
    EXPECT_FALSE(Object::FindObjectOfType<DemoManager>()->GameOver()); // inert
}

} // namespace
