/*
 * Tests the pieces a staircase is built from, up from the timing of a single show or hide, through
 * the pop, the sparks and the colours of floating pieces, to the run laid by a generator. Spawn
 * and Despawn only set up a change that a later frame carries out, so the tests call one of them,
 * or award stairs through a staircase, and then step frames of a known length. The floating pieces
 * draw their materials from a theme asset whose position in the colour cycle is shared by all
 * staircases using it.
 */
#include "game/stairs/FloatingStair.h"
#include "game/stairs/SlidingStair.h"
#include "game/stairs/StairGenerator.h"
#include "game/stairs/Staircase.h"
#include "game/stairs/StaircaseTheme.h"

#include "engine/assets/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Object.h"
#include "engine/services/Haptics.h"
#include "engine/testing/Harness.h"
#include "tests/game/stairs/StairsTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Engine::Color;
using Engine::GameObject;
using Engine::LogLevel;
using Engine::Material;
using Engine::MeshRenderer;
using Engine::Vector3;

namespace {

const Color RED(1, 0, 0, 1);
const Color GREEN(0, 1, 0, 1);
const Color BLUE(0, 0, 1, 1);
// The colour of the base material in the floating stair tests; a piece showing it was given no
// theme colour.
const Color GREY(0.5f, 0.5f, 0.5f, 1);

// A piece placed straight in a scene, outside any pool.
class StairDelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        StairsTestKit::Prepare();
        h.LoadSceneText(R"({"objects": [
            {"id": "stair", "name": "Stair", "components": [
                {"type": "RecordingStair", "_stairContainer": {"ref": "box"}}]},
            {"id": "box", "name": "Box", "parent": "stair"}]})");
        stair = GameObject::Find("Stair")->GetComponent<RecordingStair>();
    }

    Engine::Harness h;
    // Counts its shows, hides and animation updates and notes the frames they ran in, which lets
    // tests check the order within a frame.
    RecordingStair* stair = nullptr;
};

// With a delay of 0.35 and frames of 0.1, the fourth frame has only 0.3 behind it and the fifth
// has 0.4, so the show runs in the fifth. A frame's own length doesn't count toward the delay.
TEST_F(StairDelayTest, AShowRunsAtTheFirstFrameWhoseEarlierFramesReachTheDelay) {
    stair->Spawn(0.35f);
    EXPECT_FALSE(stair->Shown()) << "hidden at once";
    const int calledAt = Engine::Time::frameCount();
    h.StepWith(0.1f, 4);
    EXPECT_EQ(stair->spawns, 0);
    EXPECT_FALSE(stair->Shown());
    h.StepWith(0.1f, 1);
    EXPECT_EQ(stair->spawns, 1);
    EXPECT_EQ(stair->spawnFrame, calledAt + 5);
    EXPECT_EQ(stair->updatesAtSpawn, 5) << "that frame's animation update runs before the show";
    EXPECT_TRUE(stair->Shown());
    EXPECT_TRUE(stair->Idle());

    // Twenty more frames on top of the first five give the 25 animation updates expected below.
    h.StepWith(0.1f, 20);
    EXPECT_EQ(stair->spawns, 1) << "idle afterwards";
    EXPECT_EQ(stair->despawns, 0);
    EXPECT_EQ(stair->animationUpdates, 25) << "the animation advances every frame, idle or not";
}

TEST_F(StairDelayTest, ALaterCallReplacesThePendingOne) {
    stair->Spawn(0.5f);
    const int calledAt = Engine::Time::frameCount();
    h.StepWith(0.1f, 2);
    // The new delay counts from this call, not from the first one. The next frame has nothing
    // behind it and the one after has 0.1, so the hide runs four frames after the Spawn.
    stair->Despawn(0.1f);
    EXPECT_TRUE(stair->Shown()) << "a pending hide shows the step while it waits";
    h.StepWith(0.1f, 1);
    EXPECT_EQ(stair->despawns, 0);
    EXPECT_TRUE(stair->Shown());
    h.StepWith(0.1f, 1);
    EXPECT_EQ(stair->despawns, 1);
    EXPECT_EQ(stair->despawnFrame, calledAt + 4);
    EXPECT_FALSE(stair->Shown());
    // One more second runs well past the 0.5 of the replaced show.
    h.StepWith(0.1f, 10);
    EXPECT_EQ(stair->spawns, 0) << "the replaced show never happens";
    EXPECT_EQ(stair->despawns, 1);
}

TEST_F(StairDelayTest, AHideWithoutDelayAndAPieceNeverToldAnythingHideAtTheNextFrame) {
    EXPECT_TRUE(stair->Shown());
    h.Step();
    EXPECT_EQ(stair->despawns, 1) << "a piece that was never told anything hides at its first frame";
    EXPECT_FALSE(stair->Shown());

    // The piece is already hidden, yet the call shows it again until the next frame: a delay of
    // zero still waits for a frame and doesn't act at once.
    stair->Despawn(0.0f);
    EXPECT_TRUE(stair->Shown());
    h.Step();
    EXPECT_EQ(stair->despawns, 2);
    EXPECT_FALSE(stair->Shown());
}

// Floating pieces of two staircases sharing one theme.
class FloatingStairTest : public ::testing::Test {
protected:
    void SetUp() override {
        StairsTestKit::Prepare();
        FinishLine::MaxStairsCount = 30;
        Engine::AssetDatabase::AddVirtualFile(
            "materials/test_stair.json", R"({"type": "Material", "_colors": {"_Color": [0.5, 0.5, 0.5]}})");
    }

    // Registers the theme and the prefab before loading the scene, as the scene refers to the
    // prefab, the prefab to the theme and the theme to the material made in SetUp. The colours are
    // JSON text, and the container scale is the full size that a pop has to end on.
    void Load(const std::string& colors, const std::string& containerScale = "[1, 1, 1]") {
        Engine::AssetDatabase::AddVirtualFile(
            "themes/test_theme.json", R"({"type": "StaircaseTheme", "_stairsColors": )" + colors +
                                          R"(, "_baseMaterial": {"asset": "materials/test_stair.json"}})");
        Engine::AssetDatabase::AddVirtualFile("prefabs/test_floating_stair.json", R"({"objects": [
            {"id": "stair", "name": "Floating", "components": [
                {"type": "FloatingStair", "_stairContainer": {"ref": "box"},
                 "_stairRenderer": {"ref": "box", "component": "MeshRenderer"},
                 "_theme": {"asset": "themes/test_theme.json"},
                 "_popStartScalePercentage": 0.5, "_popSeconds": 0.3, "vibrateOnSpawn": true,
                 "tempParts": [{"ref": "sparks", "component": "ParticleSystem"}]}]},
            {"id": "box", "name": "Box", "parent": "stair", "scale": )" + containerScale +
                                                                                      R"(,
             "components": [{"type": "MeshRenderer", "_material": {"asset": "materials/test_stair.json"}}]},
            {"id": "sparks", "name": "Sparks", "parent": "stair", "components": [{"type": "ParticleSystem"}]}]})");
        // The id serves as the name too, which is how the staircases are found below. Both use the
        // same prefab and through it the same theme, so they draw on one colour cycle.
        auto staircase = [](const char* id, const char* position) {
            return std::string(R"({"id": ")") + id + R"(", "name": ")" + id + R"(", "position": )" +
                   position +
                   R"(, "components": [{"type": "Staircase", "_stairPrefab": {"asset": "prefabs/test_floating_stair.json",
                       "component": "FloatingStair"}, "_stairsOffset": [0, 0.25, 0.5]}]})";
        };
        h.LoadSceneText(
            StairsTestKit::Scene(staircase("player", "[0, 0, 0]") + "," + staircase("bot", "[2, 0, 0]")));
        player = GameObject::Find("player")->GetComponent<Staircase>();
        bot = GameObject::Find("bot")->GetComponent<Staircase>();
    }

    // Every floating piece, in the order they were made.
    static std::vector<FloatingStair*> Pieces() {
        // The flag takes in inactive pieces as well, so a count of 1 after a clear and a new award
        // shows that the piece was reused.
        return Engine::Object::FindObjectsOfType<FloatingStair>(true);
    }
    static Material* MaterialOf(FloatingStair* piece) {
        // Returns the shared material itself, so tests can compare pointers to tell whether two
        // pieces use the same one. The flag is needed to reach a container that is still hidden.
        return piece->GetComponentInChildren<MeshRenderer>(true)->sharedMaterial();
    }
    static Color ColorOf(FloatingStair* piece) { return MaterialOf(piece)->GetColor("_Color"); }

    Engine::Harness h;
    Staircase* player = nullptr;
    Staircase* bot = nullptr;
};

TEST_F(FloatingStairTest, APiecePopsInFromItsStartScaleWithAnOvershoot) {
    Load(R"(["#FF0000"])", "[2, 0.5, 2]");
    player->AddStairs(1, false);
    FloatingStair* piece = Pieces().at(0);
    Engine::Transform& box = *piece->transform().Find("Box");
    const Vector3 full(2, 0.5f, 2);
    // Already set when the award returns, before the piece has shown: half of (2, 0.5, 2) is (1,
    // 0.25, 1).
    EXPECT_EQ(piece->StartScale(), full * 0.5f);
    EXPECT_FALSE(box.gameObject().activeSelf());

    h.StepWith(0.05f, 1);
    EXPECT_TRUE(box.gameObject().activeSelf());
    EXPECT_EQ(box.localScale(), full * 0.5f) << "the pop advances from the next frame on";
    EXPECT_TRUE(piece->PopTween().IsPlaying());
    EXPECT_EQ(Engine::Haptics::lightImpactCount(), 1);
    EXPECT_GT(piece->transform()
                  .Find("Sparks")
                  ->gameObject()
                  .GetComponent<Engine::ParticleSystem>()
                  ->particleCount(),
              0);

    // The overshoot lasts only part of the pop, so the largest size is gathered frame by frame.
    // Eight frames of 0.05 make 0.4 s, enough to finish a pop of 0.3 s.
    float highest = 0.0f;
    for (int i = 0; i < 8; ++i) {
        h.StepWith(0.05f, 1);
        highest = std::max(highest, box.localScale().y);
    }
    EXPECT_GT(highest, full.y) << "out-back passes the full size";
    EXPECT_EQ(box.localScale(), full) << "and ends on it exactly";
    EXPECT_FALSE(piece->PopTween().IsPlaying());
}

TEST_F(FloatingStairTest, AReusedPieceKeepsItsFullSizeAndPopsAgain) {
    Load(R"(["#FF0000"])");
    player->AddStairs(1, false);
    FloatingStair* piece = Pieces().at(0);
    Engine::Transform& box = *piece->transform().Find("Box");
    // The first frame shows the piece and the next two advance the pop to 0.1 of its 0.3 s, so the
    // box is away from both its start and its full size when the staircase is cleared.
    h.StepWith(0.05f, 3); // cleared in the middle of its pop
    player->Clear();
    player->AddStairs(1, false);
    ASSERT_EQ(Pieces().size(), 1u);
    // A start scale of half the full size shows that the size left by the interrupted pop wasn't
    // taken for the full one.
    EXPECT_EQ(piece->StartScale(), Vector3(0.5f, 0.5f, 0.5f));
    h.StepWith(0.05f, 1);
    EXPECT_EQ(box.localScale(), Vector3(0.5f, 0.5f, 0.5f)) << "the pop restarts from the beginning";
    h.StepWith(0.05f, 10);
    EXPECT_EQ(box.localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(Engine::Haptics::lightImpactCount(), 2);
}

TEST_F(FloatingStairTest, AFinishedPieceAndItsSparksLeaveTheFrameUntilShownAgain) {
    Load(R"(["#FF0000"])");
    // One frame is run before the size is read, so that the number covers the scene once it is
    // running.
    h.Step();
    const std::size_t before = Engine::Lifecycle::UpdateListSize();
    player->AddStairs(1, false);
    FloatingStair* piece = Pieces().at(0);
    auto* sparks = piece->transform().Find("Sparks")->gameObject().GetComponent<Engine::ParticleSystem>();
    Engine::Transform& box = *piece->transform().Find("Box");
    h.StepWith(0.05f, 1);
    EXPECT_GE(Engine::Lifecycle::UpdateListSize(), before + 2);
    // Two seconds cover the rest of the pop and the life of the sparks; both have to end before
    // the list can shrink back to its earlier size.
    h.StepWith(0.05f, 40);
    EXPECT_EQ(box.localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(sparks->particleCount(), 0);
    EXPECT_TRUE(piece->updateAsleep());
    EXPECT_TRUE(sparks->updateAsleep());
    EXPECT_EQ(Engine::Lifecycle::UpdateListSize(), before);

    player->Clear();
    player->AddStairs(1, false);
    h.StepWith(0.05f, 1);
    EXPECT_EQ(box.localScale(), Vector3(0.5f, 0.5f, 0.5f)) << "woken, the piece pops again";
    EXPECT_GT(sparks->particleCount(), 0);
    h.StepWith(0.05f, 1);
    EXPECT_GT(box.localScale().y, 0.5f);
    // An exact count shows that waking a piece enters it and its sparks once each, with no
    // leftover entry from the first showing.
    EXPECT_EQ(Engine::Lifecycle::UpdateListSize(), before + 2) << "the piece and its sparks";
}

TEST_F(FloatingStairTest, TheColourCycleIsSharedByEveryStaircaseOfTheTheme) {
    Load(R"(["#FF0000", "#00FF00", "#0000FF"])");
    Staircase* order[] = {player, bot, player, bot, bot};
    for (Staircase* staircase : order) {
        staircase->AddStairs(1, false);
        // A frame after each award makes the pieces show one at a time, so the colours are taken
        // in award order.
        h.Step();
    }
    // Pieces are made in award order, so this is also the order in which they showed.
    const std::vector<FloatingStair*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 5u);
    const Color expected[] = {RED, GREEN, BLUE, RED, GREEN};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(ColorOf(pieces[i]), expected[i]) << i;
    EXPECT_EQ(MaterialOf(pieces[3]), MaterialOf(pieces[0])) << "one material per colour, shared";
    EXPECT_NE(MaterialOf(pieces[0]), MaterialOf(pieces[1]));

    auto* theme = Engine::AssetDatabase::Load<StaircaseTheme>("themes/test_theme.json");
    // Five pieces have each taken a colour from a cycle of three, so the next index is 5 mod 3 =
    // 2.
    EXPECT_EQ(theme->CurrentIndex(), 2);
    theme->ResetIndex();
    // Back at index 0, the theme hands out the existing red material and doesn't make another
    // copy.
    EXPECT_EQ(theme->GetMaterial(), MaterialOf(pieces[0]));
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 0) << h.log().Dump();
}

TEST_F(FloatingStairTest, AThemeWhoseFirstMaterialWasDestroyedStartsAgainWithNewCopies) {
    Load(R"(["#FF0000", "#00FF00", "#0000FF"])");
    auto* theme = Engine::AssetDatabase::Load<StaircaseTheme>("themes/test_theme.json");
    Material* red = theme->GetMaterial();
    Material* green = theme->GetMaterial();
    // Only red, the first of the materials, is destroyed. The theme has to notice this at the next
    // request, although that request would otherwise have been for blue.
    Engine::Object::Destroy(red);
    h.Step();
    Material* again = theme->GetMaterial();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetColor("_Color"), RED);
    // The cycle went back to 0, handed out red and moved on to 1; carrying on from green would
    // have given blue and index 0.
    EXPECT_EQ(theme->CurrentIndex(), 1);
    EXPECT_NE(theme->GetMaterial(), green) << "every colour is copied again";
}

TEST_F(FloatingStairTest, AThemeWithoutColoursWarnsOnceAndPiecesKeepTheirMaterial) {
    Load("[]");
    player->AddStairs(3, false);
    h.Step();
    // The second staircase shares the theme, so its piece must not bring a second warning.
    bot->AddStairs(1, false);
    h.Step();
    for (FloatingStair* piece : Pieces()) {
        EXPECT_TRUE(piece->transform().Find("Box")->gameObject().activeSelf()) << "the step still shows";
        EXPECT_EQ(ColorOf(piece), GREY);
        // The pointer has to be that of the asset itself; a grey copy would pass the colour check
        // but fail here.
        EXPECT_EQ(MaterialOf(piece), Engine::AssetDatabase::Load<Material>("materials/test_stair.json"));
    }
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains("has no colours; stairs keep their own material")) << h.log().Dump();
}

TEST(SlidingStair, OnlySwitchesItsContainer) {
    Engine::Harness h;
    StairsTestKit::Prepare();
    h.LoadSceneText(R"({"objects": [
        {"id": "stair", "name": "Stair", "position": [1, 2, 3], "components": [
            {"type": "SlidingStair", "_stairContainer": {"ref": "box"}}]},
        {"id": "box", "name": "Box", "parent": "stair"}]})");
    auto* stair = GameObject::Find("Stair")->GetComponent<SlidingStair>();
    GameObject* box = GameObject::Find("Box");
    // Spawning hides the container at once, even with no delay, and the next frame turns it on.
    stair->Spawn(0.0f);
    EXPECT_FALSE(box->activeSelf());
    h.Step();
    EXPECT_TRUE(box->activeSelf());
    stair->Despawn(0.0f);
    h.Step(5);
    EXPECT_FALSE(box->activeSelf());
    // The position and scale are compared exactly, as a sliding piece has no pop and must leave
    // both untouched.
    EXPECT_EQ(stair->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(box->transform().localScale(), Vector3(1, 1, 1));
}

// The scene names no stair count, so the 25 stairs checked here are the default. The prefab is
// turned by 45 degrees to show that the copies don't keep its rotation.
TEST(StairGenerator, LaysItsRunOneOffsetAwayFromItself) {
    Engine::Harness h;
    StairsTestKit::Prepare();
    Engine::AssetDatabase::AddVirtualFile(
        "prefabs/test_plain_stair.json",
        R"({"objects": [{"id": "s", "name": "Plain", "rotation": [0, 45, 0]}]})");
    h.LoadSceneText(R"({"objects": [{"id": "gen", "name": "Generator", "components": [
        {"type": "StairGenerator", "_stairPrefab": {"asset": "prefabs/test_plain_stair.json", "component": "Transform"},
         "_stairOffset": [0, 1, 1]}]}]})");
    // The one untagged object is the generator itself, which is why it is skipped when the stairs
    // are gathered below.
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Untagged").size() == 1u)
        << "nothing is laid before the first frame";
    h.Step();
    std::vector<Vector3> positions;
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Untagged")) {
        if (go->name() == "Generator") continue;
        EXPECT_EQ(go->transform().parent(), nullptr);
        EXPECT_EQ(go->transform().rotation(), Engine::Quaternion::identity());
        positions.push_back(go->transform().position());
    }
    ASSERT_EQ(positions.size(), 25u);
    // The first stair is at (0, 1, 1) and the last at (0, 25, 25). Comparing by index also checks
    // that the stairs come in the order they are laid.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(positions[static_cast<std::size_t>(i)], Vector3(0, float(i + 1), float(i + 1)));
}

// Sizes beyond their limits and a generator copying its own object are refused when the scene is
// read; a template moved over the generator later is refused when it starts.
TEST(StairGenerator, RefusesHugeRunsAndTemplatesHoldingItself) {
    Engine::Harness h;
    StairsTestKit::Prepare();
    struct Case {
        const char* what;
        const char* components;
        const char* fragment;
    };
    // The bonus case is one past its limit, 1001 against 1000, while the other sizes use the
    // largest int. The fragment is the part of the error text that tells one refusal from another.
    for (const Case& c : {
             Case{"a huge run", R"({"type": "StairGenerator", "StairsCount": 2147483647})", "limit of 10000"},
             Case{"its own object as template",
                  R"({"type": "StairGenerator", "_stairPrefab": {"ref": "gen", "component": "Transform"}})",
                  "holds this component's own object"},
             Case{"a huge finish", R"({"type": "FinishLine", "_maxStairsCount": 2147483647})",
                  "limit of 100000"},
             Case{"a huge multiplier", R"({"type": "WordChecker", "_maxMultiplier": 2147483647})",
                  "limit of 1000"},
             Case{"a huge bonus", R"({"type": "WordChecker", "_bonusStairsMultiplier": 1001})",
                  "limit of 1000"},
         }) {
        SCOPED_TRACE(c.what);
        // Loading has to throw. Reaching the line after it means the scene was accepted, and an
        // exception of another type isn't caught here, so it fails the test too.
        try {
            h.LoadSceneText(std::string(R"({"objects": [{"id": "gen", "components": [)") + c.components +
                            "]}]}");
            ADD_FAILURE() << "loaded";
        } catch (const Engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }

    // Here the template and the generator are separate objects, so the check made while reading
    // the scene passes.
    h.LoadSceneText(R"({"objects": [{"id": "template", "name": "Template"},
        {"id": "gen", "name": "Generator", "components": [
            {"type": "StairGenerator", "_stairPrefab": {"ref": "template", "component": "Transform"}}]}]})");
    // Has to happen before the first step, because the generator lays its stairs when it starts.
    // From here on a copy of the template would hold a copy of the generator as well.
    GameObject::Find("Generator")->transform().SetParent(&GameObject::Find("Template")->transform());
    h.Step(3);
    // Just the template and the generator: not a single stair was laid in three frames.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u);
    EXPECT_TRUE(h.log().Contains("holds the generator itself; no stairs are copied"));
}

} // namespace
