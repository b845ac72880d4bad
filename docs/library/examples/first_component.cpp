// The first-component guide's code in one file, so the test suite compiles and runs it: a
// component, its field table, its registration, and a test that plays its scene headless. In a
// game the parts live in the files the guide names.
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

// guide:begin header
// Turns its object about the world's up axis; the speed is a scene setting.
class Spinner : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<Spinner>& fields);

protected:
    void Update() override;

private:
    float _degreesPerSecond = 90.0f; // the default when a scene gives none
};
// guide:end

// guide:begin source
void Spinner::Reflect(Engine::Fields<Spinner>& fields) {
    fields.Name("Spinner"); // the "type" scene files use
    fields.Field("_degreesPerSecond", &Spinner::_degreesPerSecond);
}

void Spinner::Update() {
    transform().Rotate(Engine::Vector3(0, _degreesPerSecond * Engine::Time::deltaTime(), 0),
                       Engine::Space::World);
}
// guide:end

// guide:begin register
void RegisterMyTypes() {
    Engine::TypeRegistry::Register<Spinner>();
}
// guide:end

namespace {

std::string ReadScene() {
    std::ifstream in(FIRST_COMPONENT_SCENE);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// guide:begin test
TEST(Spinner, TurnsAtTheSpeedTheSceneGives) {
    Engine::Harness h; // headless; frames of 1/60 s
    RegisterMyTypes();
    h.LoadSceneText(ReadScene()); // in a game: h.LoadSceneFile("scenes/spinner.json")
    Engine::Transform& wheel = Engine::GameObject::Find("Wheel")->transform();
    Engine::Transform& hub = Engine::GameObject::Find("Hub")->transform();

    h.StepSeconds(1.0f);

    EXPECT_NEAR(wheel.eulerAngles().y, 45.0f, 0.5f);    // the scene's 45, not the default 90
    EXPECT_NEAR(hub.localEulerAngles().y, 0.0f, 1e-3f); // its spinner is switched off
    EXPECT_EQ(h.log().Count(Engine::LogLevel::Error), 0);
}
// guide:end

} // namespace
