/*
 * Checks what drawable components show from frame to frame: colours, poses, particles and the
 * lists a renderer would walk, together with the counting of haptic calls. Scenes are loaded from
 * JSON text, then changed through the components and stepped by the harness. Several changes take
 * effect only during a step, such as destroying an object or switching an animator's state, so the
 * tests look both before and after it.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Material.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Haptics.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// GoogleTest builds a new fixture for each test, so each gets its own harness. The harness is a
// member and therefore exists before SetUp adds the red material file.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::AddVirtualFile("materials/red.json",
                                      R"({"type": "Material", "_colors": {"_Color": "#FF0000"}})");
    }
    Harness h;
};

TEST_F(RenderTest, RendererSharesItsMaterialUntilItAsksForItsOwn) {
    h.LoadSceneText(R"({"objects": [
      {"id": "a", "components": [{"type": "MeshRenderer", "_mesh": "Cube", "_material": {"asset": "materials/red.json"}}]},
      {"id": "b", "components": [{"type": "MeshRenderer", "_material": {"asset": "materials/red.json"}}]}]})");
    auto* a = GameObject::Find("a")->GetComponent<MeshRenderer>();
    auto* b = GameObject::Find("b")->GetComponent<MeshRenderer>();
    ASSERT_EQ(a->sharedMaterial(), b->sharedMaterial());
    EXPECT_EQ(a->DrawColor(), Color(1, 0, 0, 1));
    // Asking for the renderer's own material copies the shared one and puts the copy in its place,
    // so a colour set on it no longer reaches b.
    Material* own = a->material();
    EXPECT_NE(own, b->sharedMaterial());
    EXPECT_EQ(own->name(), "red.json (Instance)");
    own->SetColor(Color::blue());
    EXPECT_EQ(a->DrawColor(), Color::blue());
    EXPECT_EQ(b->DrawColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(a->material(), own); // copied once

    // The Ref turns false once its object is destroyed, which the raw pointer cannot tell.
    Ref<Material> ownRef(own);
    Object::Destroy(own);
    Object::Destroy(b->sharedMaterial()); // a file asset: refused with a warning
    // Destroy only marks the object; it goes during this step.
    h.Step();
    EXPECT_FALSE(ownRef);
    // The renderer gives null for a destroyed material instead of the old address, and draws in
    // white.
    EXPECT_EQ(a->sharedMaterial(), nullptr);
    EXPECT_EQ(a->DrawColor(), Color::white());
    EXPECT_NE(b->sharedMaterial(), nullptr);
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1);
}

TEST_F(RenderTest, AnimatorSwitchesStateAtItsNextUpdateAndRestoresTheRestPose) {
    h.LoadSceneText(R"({"objects": [
      {"id": "body", "components": [{"type": "Animator", "_defaultState": "idle", "_clips": [
          {"state": "idle"},
          {"state": "climb", "swings": [{"part": {"ref": "leg"}, "axis": [1, 0, 0], "degrees": 30, "cyclesPerSecond": 1}]}]}]},
      {"id": "leg", "parent": "body"}]})");
    auto* animator = GameObject::Find("body")->GetComponent<Animator>();
    // Goes up to the body and back down to its first child, which is the leg itself, so the parent
    // link from the scene is exercised too.
    Transform& leg = *GameObject::Find("leg")->transform().parent()->GetChild(0);
    h.Step();
    EXPECT_TRUE(animator->IsInState("idle"));
    animator->SetTrigger("climb");
    // The trigger is only noted here; the state changes at the animator's next update.
    EXPECT_TRUE(animator->IsInState("idle"));
    h.StepWith(0.25f); // a quarter cycle: the leg at its full swing
    EXPECT_TRUE(animator->IsInState("climb"));
    EXPECT_NEAR(Quaternion::Angle(leg.localRotation(), Quaternion::identity()), 30.0f, 0.5f);
    animator->SetSpeed(0.0f); // frozen
    const Quaternion frozen = leg.localRotation();
    h.StepWith(0.1f);
    EXPECT_EQ(leg.localRotation(), frozen);
    // The speed is still zero, yet the state changes: speed holds the swing, not the switch. Idle
    // has no swings, so the leg returns to its rest rotation.
    animator->SetTrigger("idle");
    h.Step();
    EXPECT_EQ(leg.localRotation(), Quaternion::identity());
    animator->SetTrigger("dance");
    animator->SetTrigger("dance");
    // An unknown state warns once, however often it is asked for.
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1);
    // Climb, idle and both calls for dance: a trigger counts even when no clip answers to it.
    EXPECT_EQ(animator->triggerCount(), 4);
}

TEST_F(RenderTest, ParticleBurstRisesFadesAndGoesWithoutAllocating) {
    h.LoadSceneText(R"({"objects": [{"id": "p", "position": [0, 2, 0],
      "components": [{"type": "ParticleSystem", "_burstCount": 10, "_maxParticles": 15, "_startLifetime": 0.5,
                      "_startColor": [0, 1, 0, 1]}]}]})");
    auto* particles = GameObject::Find("p")->GetComponent<ParticleSystem>();
    h.Step();
    // Counting starts after the first step, so loading the scene and starting the components stay
    // out of it.
    AllocationCounter::Scope allocations;
    particles->Play();
    particles->Play(); // only 5 more fit
    // Two bursts of 10 would make 20, but the limit of 15 cuts the second one to 5.
    EXPECT_EQ(particles->particleCount(), 15);
    EXPECT_TRUE(particles->isPlaying());
    h.StepWith(0.1f);
    for (const auto& p : particles->particles()) {
        EXPECT_GT(p.position.y, 2.0f);
        EXPECT_LT(particles->ColorOf(p).a, 1.0f);
    }
    // Two frames of 0.3 s after the 0.1 s above bring the age to 0.7 s, past the lifetime of 0.5
    // s. A single one would reach only 0.4 s.
    h.StepWith(0.3f, 2);
    EXPECT_EQ(particles->particleCount(), 0);
    h.Step();
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_EQ(allocations.Allocations(), 0u);
}

TEST_F(RenderTest, HapticsCountsLightImpactsAndCallsThePlatformHandler) {
    std::vector<Haptics::Pattern> handled;
    Haptics::SetHandler([&](Haptics::Pattern pattern) { handled.push_back(pattern); });
    Haptics::LightImpact();
    Haptics::LightImpact();
    Haptics::Play(Haptics::Pattern::Failure);
    EXPECT_EQ(Haptics::lightImpactCount(), 2);
    EXPECT_EQ(Haptics::count(Haptics::Pattern::Failure), 1);
    EXPECT_EQ(Haptics::count(Haptics::Pattern::Success), 0);
    EXPECT_EQ(handled, (std::vector{Haptics::Pattern::LightImpact, Haptics::Pattern::LightImpact,
                                    Haptics::Pattern::Failure}));
    // Switched off, a call neither raises the count nor reaches the handler, which keeps its three
    // entries.
    Haptics::SetEnabled(false);
    Haptics::Play(Haptics::Pattern::Success);
    EXPECT_EQ(Haptics::count(Haptics::Pattern::Success), 0) << "switched off";
    EXPECT_EQ(handled.size(), 3u);
}

// The renderer's lists: what is enabled on an active object, in the order it was enabled.
TEST_F(RenderTest, DrawablesListThemselvesWhileEnabledOnActiveObjects) {
    h.LoadSceneText(R"({"objects": [
      {"id": "parent", "name": "parent"},
      {"id": "a", "name": "a", "parent": "parent", "components": [{"type": "MeshRenderer"}, {"type": "ParticleSystem"}]},
      {"id": "b", "name": "b", "components": [{"type": "MeshRenderer"}]},
      {"id": "off", "name": "off", "active": false, "components": [{"type": "MeshRenderer"}]},
      {"id": "c", "name": "c", "components": [{"type": "MeshRenderer", "enabled": false}, {"type": "ParticleSystem"}]}]})");
    // Gives the owners' names in list order, renderers before the bar and particle systems after
    // it.
    auto names = [] {
        std::string out;
        for (const MeshRenderer* r : MeshRenderer::allEnabled())
            out += r->gameObject().name();
        out += "|";
        for (const ParticleSystem* p : ParticleSystem::allEnabled())
            out += p->gameObject().name();
        return out;
    };
    // The inactive object is in neither list, and c appears only for its particles, as its
    // renderer is disabled.
    EXPECT_EQ(names(), "ab|ac");
    GameObject* parent = GameObject::Find("parent");
    GameObject* b = GameObject::Find("b");
    // The child a leaves both lists with its parent, though it was not switched off itself.
    parent->SetActive(false);
    EXPECT_EQ(names(), "b|c");
    b->GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject::Find("c")->GetComponent<MeshRenderer>()->SetEnabled(true);
    parent->SetActive(true);
    // Coming back puts a component at the end of its list: c's renderer was enabled before the
    // parent returned, so a follows it. Among the particles c never left, so a again comes second.
    EXPECT_EQ(names(), "ca|ca");
    Object::Destroy(GameObject::Find("c"));
    h.Step();
    EXPECT_EQ(names(), "a|a");
}

} // namespace
