/*
 * Maps the filter's value linearly to the object's x on each Update and rewrites the label when
 * the value has changed enough.
 */
#include "game/demos/SwerveDemo.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "lib/controls/SwerveFilter.h"

#include <cmath>
#include <cstdio>

void SwerveDemo::Reflect(Engine::Fields<SwerveDemo>& fields) {
    fields.Name("SwerveDemo");
    fields.Field("_swerve", &SwerveDemo::_swerve);
    fields.Field("_label", &SwerveDemo::_label);
    fields.Field("_halfWidth", &SwerveDemo::_halfWidth);
}

void SwerveDemo::Start() {
    if (!_swerve) Engine::Debug::LogError("SwerveDemo on " + gameObject().name() + " has no _swerve filter.");
}

void SwerveDemo::Update() {
    const Brindle::Controls::SwerveFilter* swerve = _swerve.Get();
    if (!swerve) return;
    const float value = swerve->Value();
    Engine::Vector3 position = transform().position();
    // With a half width of 2, the values 0, 0.5 and 1 give x = -2, 0 and 2; y and z keep their
    // current values.
    position.x = -_halfWidth + 2.0f * _halfWidth * value;
    transform().SetPosition(position);
    // _shownValue starts at -1, so a first value between 0 and 1 counts as a change and gets
    // written.
    if (Engine::Text* label = _label.Get(); label && std::fabs(value - _shownValue) > 1e-4f) {
        _shownValue = value;
        char text[48];
        std::snprintf(text, sizeof text, "Swerve %.2f", static_cast<double>(value));
        label->SetText(text);
    }
}
