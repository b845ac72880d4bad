/*
 * Steps a level builder through its levels and reports each one. Start asks for level 0, and the
 * builder's event calls Built, which stores the level number and restarts the clock that Update
 * reads. Update then asks for the following level on input or when the time is up.
 */
#include "game/demos/LevelDemo.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Text.h"
#include "lib/levels/LevelBuilder.h"

#include <string>

void LevelDemo::Reflect(Engine::Fields<LevelDemo>& fields) {
    fields.Name("LevelDemo");
    fields.Field("_builder", &LevelDemo::_builder);
    fields.Field("_label", &LevelDemo::_label);
    fields.Field("_advanceEverySeconds", &LevelDemo::_advanceEverySeconds);
}

void LevelDemo::Start() {
    Brindle::LevelManagement::LevelBuilder* builder = _builder.Get();
    if (!builder) {
        Engine::Debug::LogError("LevelDemo on " + gameObject().name() + " has no _builder.");
        return;
    }
    // Subscribed before the first Build, so that level 0 is reported too.
    builder->OnLevelBuilt.Subscribe(this, &LevelDemo::Built);
    builder->Build(0);
}

void LevelDemo::OnDestroy() {
    if (Brindle::LevelManagement::LevelBuilder* builder = _builder.Get())
        builder->OnLevelBuilt.Unsubscribe(this, &LevelDemo::Built);
}

void LevelDemo::Update() {
    Brindle::LevelManagement::LevelBuilder* builder = _builder.Get();
    // _level stays -1 until Built has run, so nothing advances before the first level is up.
    if (!builder || _level < 0) return;
    _sinceBuilt += Engine::Time::deltaTime();
    const bool asked = Engine::Input::GetKeyDown(Engine::KeyCode::N) || Engine::Input::GetMouseButtonDown(0);
    // An interval of 0 turns the timed advance off and leaves only the key and the click.
    if (asked || (_advanceEverySeconds > 0.0f && _sinceBuilt >= _advanceEverySeconds))
        builder->Build(_level + 1);
}

void LevelDemo::Built(int level) {
    _level = level;
    _sinceBuilt = 0.0f;
    const auto sections = _builder->Level().size();
    const std::string line = "Level " + std::to_string(level) + ": " + std::to_string(sections) + " sections";
    Engine::Debug::Log("levels demo: " + line);
    if (Engine::Text* label = _label.Get()) label->SetText(line);
}
