#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "lib/levels/IBox.h"

#include <vector>

namespace Engine {
class Transform;
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::LevelManagement {

/// A piece of a level: a prefab whose root carries this component and knows its box size.
///   {"type": "LevelSection", "_size": [4, 1, 6], "_optionalScalables": [{"ref": "floor", "component":
///   "Transform"}]}
class LevelSection : public Engine::Behaviour, public IBox {
public:
    /// The field table (type "LevelSection"): the settings `_size`, `_optionalScalables`,
    /// `_gizmosColor`.
    static void Reflect(Engine::Fields<LevelSection>& fields);

    /// The section's box size (`_size`), in world units.
    Engine::Vector3 Size() const override { return _size; }
    /// Stores the component-wise absolute value and scales the scalable children to it, as the
    /// editor does when the size is edited.
    void SetSize(Engine::Vector3 size);

protected:
    /// Applies the editing rule to the values the scene or prefab file gave.
    void Awake() override;

private:
    void OnValidate();

    Engine::Vector3 _size = Engine::Vector3(1.0f, 1.0f, 1.0f);
    std::vector<Engine::Ref<Engine::Transform>> _optionalScalables;
    Engine::Color _gizmosColor = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
};

} // namespace Brindle::LevelManagement
