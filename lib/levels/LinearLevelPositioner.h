#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "lib/levels/BoxLinearPositioner.h"
#include "lib/levels/ILevelPositioner.h"
#include "lib/utilities/Axis.h"

#include <optional>
#include <vector>

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::LevelManagement {

/// Lines a level's sections up along an axis from this object's position (or _startPosition),
/// optionally between a start and an end section that already live in the scene (they are only
/// moved, never made or disposed). A start or end flag without its section logs one error and the
/// level is placed without it.
class LinearLevelPositioner : public Engine::Behaviour, public ILevelPositioner {
public:
    /// The field table (type "LinearLevelPositioner"): the settings `_startPosition`,
    /// `_useTransformPosition`, `_direction`, `_prependLevelSectionInstance`, `_startSection`,
    /// `_appendLevelSectionInstance`, `_endSection`, `_gizmoColor`.
    static void Reflect(Engine::Fields<LinearLevelPositioner>& fields);

    /// Lines the sections up along Direction() from StartPosition() (between the start and end
    /// sections when they are on), each after the one before.
    void Place(const std::vector<LevelSection*>& sections) override;

    ///@{
    /// Where the line starts when `_useTransformPosition` is off, in world units.
    Engine::Vector3 StartPosition() const { return _startPosition; }
    void SetStartPosition(Engine::Vector3 position) { _startPosition = position; }
    ///@}
    ///@{
    /// The axis the sections follow one another along.
    Enums::Axis Direction() const { return _direction; }
    void SetDirection(Enums::Axis direction) { _direction = direction; }
    ///@}

protected:
    void Update() override;

private:
    LevelSection* Bracket(bool wanted, const Engine::Ref<LevelSection>& section, const char* flag,
                          bool& reported);

    Engine::Vector3 _startPosition;
    bool _useTransformPosition = true;
    Enums::Axis _direction = Enums::Axis::Forward;
    bool _prependLevelSectionInstance = false;
    Engine::Ref<LevelSection> _startSection;
    bool _appendLevelSectionInstance = false;
    Engine::Ref<LevelSection> _endSection;
    Engine::Color _gizmoColor = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);

    std::optional<BoxLinearPositioner> _positioner;
    std::vector<LevelSection*> _sections;
    bool _reportedStart = false;
    bool _reportedEnd = false;
};

} // namespace Brindle::LevelManagement
