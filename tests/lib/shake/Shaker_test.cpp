/*
 * Loads a camera under a rig, shakes it with presets from virtual files and checks trauma,
 * strength and the camera's local transform. Shake adds the preset's stress to the trauma, steps
 * let the trauma decay, and the strength derived from it limits how far the object is displaced.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "lib/shake/ShakeTypes.h"
#include "lib/shake/Shaker.h"

#include <gtest/gtest.h>
#include <string>

using namespace Engine;
using Brindle::Shake::Shaker;
using Brindle::Shake::ShakerPreset;

namespace {

class ShakerTest : public ::testing::Test {
protected:
    Harness h;

    void SetUp() override {
        Brindle::Shake::RegisterShakeTypes();
        AssetDatabase::AddVirtualFile("shake/hit.json", R"({"type": "ShakerPreset", "_stress": 0.6})");
        AssetDatabase::AddVirtualFile("shake/squared.json",
                                      R"({"type": "ShakerPreset", "_stress": 0.5, "_traumaExponent": 2})");
        AssetDatabase::AddVirtualFile("shake/calm.json", R"({"type": "ShakerPreset", "_stress": 0})");
        AssetDatabase::AddVirtualFile("shake/quake.json",
                                      R"({"type": "ShakerPreset", "_stress": 0.5, "_endless": true})");
    }
    // The camera starts at a local offset of 0.5 on each axis, so an untouched object can be told
    // from one held at its parent's origin. An empty preset name leaves the field out of the JSON.
    Shaker* Load(const std::string& preset) {
        const std::string presetField =
            preset.empty() ? "" : R"(, "_preset": {"asset": ")" + preset + R"("})";
        h.LoadSceneText(R"({"objects": [ {"id": "rig", "name": "Rig", "position": [1, 2, 3]},
            {"id": "cam", "name": "Camera", "parent": "rig", "position": [0.5, 0.5, 0.5],
             "components": [ {"type": "Shaker")" +
                        presetField + R"(} ] } ]})");
        return GameObject::Find("Camera")->GetComponent<Shaker>();
    }
    static ShakerPreset* Preset(const char* path) { return AssetDatabase::Load<ShakerPreset>(path); }
};

TEST_F(ShakerTest, TraumaIsCappedAtOne) {
    Shaker* s = Load("shake/hit.json");
    s->Shake(false);
    EXPECT_FLOAT_EQ(s->Trauma(), 0.6f);
    // 0.6 + 0.6 would be 1.2, so the cap cuts in here.
    s->Shake(false);
    EXPECT_FLOAT_EQ(s->Trauma(), 1.0f);
    s->Shake(true);
    EXPECT_FLOAT_EQ(s->Trauma(), 0.6f) << "a reset starts from zero";
}

TEST_F(ShakerTest, StrengthIsTraumaToTheExponentAndBoundsTheOffset) {
    Shaker* s = Load("shake/squared.json");
    s->Shake(false);
    // Trauma 0.5 with exponent 2 gives 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(s->Strength(), 0.25f);
    float largest = 0.0f;
    for (int i = 0; i < 10; ++i) {
        // Trauma falls during the step, so the strength is read beforehand as the upper bound for
        // the offset that step produces.
        const float strength = s->Strength();
        h.Step();
        const Vector3 p = s->transform().localPosition();
        for (float c : {p.x, p.y, p.z}) {
            EXPECT_LE(std::abs(c), strength + 1e-5f);
            largest = std::max(largest, std::abs(c));
        }
    }
    EXPECT_GT(largest, 0.0f) << "it does shake";
}

TEST_F(ShakerTest, WithoutAPresetTheObjectIsLeftAlone) {
    Shaker* s = Load("");
    h.StepSeconds(0.5f);
    EXPECT_EQ(s->transform().localPosition(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(s->transform().localRotation(), Quaternion::identity());
}

TEST_F(ShakerTest, AtZeroTraumaThePresetHoldsTheObjectAtItsParentsOrigin) {
    // Shake is never called. Having a preset is enough for the shaker to write the local
    // transform, which replaces the 0.5 offset and leaves the camera at the rig's position.
    Shaker* s = Load("shake/hit.json");
    for (int i = 0; i < 5; ++i) {
        h.Step();
        EXPECT_EQ(s->transform().localPosition(), Vector3::zero());
        EXPECT_EQ(s->transform().localRotation(), Quaternion::identity());
    }
    EXPECT_EQ(s->transform().position(), Vector3(1, 2, 3));
}

TEST_F(ShakerTest, TraumaRecoversAtTheRecoverySpeedUnlessEndless) {
    Shaker* s = Load("shake/hit.json");
    s->Shake(false);
    // Recovery is 1 per second here, so three steps of 0.1 take 0.6 down to 0.3. Five more would
    // pass zero, where it stops.
    h.StepWith(0.1f, 3);
    EXPECT_NEAR(s->Trauma(), 0.3f, 1e-5f);
    h.StepWith(0.1f, 5);
    EXPECT_EQ(s->Trauma(), 0.0f) << "never below zero";

    // The trauma is 0 at this point, so the preset passed in adds its 0.5 and takes over from the
    // one in the scene.
    s->Shake(Preset("shake/quake.json"), false);
    h.StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(s->Trauma(), 0.5f) << "an endless preset holds its trauma";
    EXPECT_GT(s->transform().localPosition().magnitude(), 0.0f);
    // Without the reset, a stress of 0 would add nothing and leave the 0.5 in place.
    s->Shake(Preset("shake/calm.json"), true);
    h.Step();
    EXPECT_EQ(s->Trauma(), 0.0f) << "a zero-stress reset stops it";
    EXPECT_EQ(s->transform().localPosition(), Vector3::zero());
}

} // namespace
