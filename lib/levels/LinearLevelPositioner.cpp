/*
 * Hands a level's sections to a box positioner, adding the optional scene-owned start and end
 * sections around them. Place does the whole job: it refreshes the positioner's start and
 * direction, builds the full list, then arranges it. Update only keeps the stored start position
 * in step with the object.
 */
#include "lib/levels/LinearLevelPositioner.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"
#include "lib/levels/LevelSection.h"

namespace Brindle::LevelManagement {

void LinearLevelPositioner::Reflect(Engine::Fields<LinearLevelPositioner>& fields) {
    fields.Name("LinearLevelPositioner");
    fields.Field("_startPosition", &LinearLevelPositioner::_startPosition);
    fields.Field("_useTransformPosition", &LinearLevelPositioner::_useTransformPosition);
    fields.Field("_direction", &LinearLevelPositioner::_direction);
    fields.Field("_prependLevelSectionInstance", &LinearLevelPositioner::_prependLevelSectionInstance);
    fields.Field("_startSection", &LinearLevelPositioner::_startSection);
    fields.Field("_appendLevelSectionInstance", &LinearLevelPositioner::_appendLevelSectionInstance);
    fields.Field("_endSection", &LinearLevelPositioner::_endSection);
    fields.Field("_gizmoColor", &LinearLevelPositioner::_gizmoColor);
}

void LinearLevelPositioner::Update() {
    // While the flag is on, a value given to SetStartPosition is overwritten here and ignored by
    // Place.
    if (_useTransformPosition) _startPosition = transform().position();
}

// Returns null both when the section is not wanted and when it is missing. `reported` is the
// caller's latch, one per end, and is not reset, so repeated placements do not repeat the error.
LevelSection* LinearLevelPositioner::Bracket(bool wanted, const Engine::Ref<LevelSection>& section,
                                             const char* flag, bool& reported) {
    if (!wanted) return nullptr;
    LevelSection* s = section.Get();
    if (!s && !reported) {
        reported = true;
        Engine::Debug::LogError("LinearLevelPositioner on " + gameObject().name() + ": " + flag +
                                " is on but its section is not set; levels are placed without it.");
    }
    return s;
}

void LinearLevelPositioner::Place(const std::vector<LevelSection*>& sections) {
    if (!_positioner) _positioner.emplace();
    // Reads the transform directly, since the object may have moved after the last Update.
    _positioner->SetStartPosition(_useTransformPosition ? transform().position() : _startPosition);
    _positioner->SetDirection(_direction);

    // The caller's list is const, so the start and end go into a copy: [a, b] becomes [start, a,
    // b, end].
    _sections.assign(sections.begin(), sections.end());
    if (LevelSection* start = Bracket(_prependLevelSectionInstance, _startSection,
                                      "_prependLevelSectionInstance", _reportedStart))
        _sections.insert(_sections.begin(), start);
    if (LevelSection* end =
            Bracket(_appendLevelSectionInstance, _endSection, "_appendLevelSectionInstance", _reportedEnd))
        _sections.push_back(end);
    _positioner->Arrange(_sections);
}

} // namespace Brindle::LevelManagement
