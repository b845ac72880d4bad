#pragma once

#include "engine/reflect/EnumTable.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>

namespace Engine {
template <typename T>
struct Fields;
}

namespace Brindle::Miscellaneous {

/// Deactivates its own scene object at one chosen moment of the component's life (`_when`):
/// objects that must exist in the scene file but start switched off after a step of their own.
class AutoDisable : public Engine::Behaviour {
public:
    enum class Method : std::int32_t { Wake = 0, Enabled = 1, BeforeFirstFrame = 2, FirstUpdate = 3 };

    /// The field table (type "AutoDisable"): the settings `_when`.
    static void Reflect(Engine::Fields<AutoDisable>& fields);

protected:
    void Awake() override { DisableAt(Method::Wake); }
    void OnEnable() override { DisableAt(Method::Enabled); }
    void Start() override { DisableAt(Method::BeforeFirstFrame); }
    /// Runs only while the object is active, so FirstUpdate acts once.
    void Update() override { DisableAt(Method::FirstUpdate); }

private:
    void DisableAt(Method moment);

    Method _when = Method::Wake;
};

/// The names scene files give the values: "Wake", "Enabled", "BeforeFirstFrame", "FirstUpdate".
inline const Engine::EnumTable<AutoDisable::Method>& ReflectEnum(AutoDisable::Method) {
    static const Engine::EnumTable<AutoDisable::Method> table{
        {"Wake", AutoDisable::Method::Wake},
        {"Enabled", AutoDisable::Method::Enabled},
        {"BeforeFirstFrame", AutoDisable::Method::BeforeFirstFrame},
        {"FirstUpdate", AutoDisable::Method::FirstUpdate}};
    return table;
}

} // namespace Brindle::Miscellaneous
