/*
 * Publishes how many stairs complete a staircase, then moves the line level with the last of them.
 * The count is set in Awake and the move waits for Start, where it reads the reference staircase's
 * position and offset.
 */
#include "game/stairs/FinishLine.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"
#include "game/stairs/Staircase.h"

std::int32_t FinishLine::MaxStairsCount = FinishLine::DEFAULT_MAX_STAIRS_COUNT;

void FinishLine::Reflect(Engine::Fields<FinishLine>& fields) {
    fields.Name("FinishLine");
    fields.Field("_referenceStair", &FinishLine::_referenceStair);
    fields.Field("_maxStairsCount", &FinishLine::_maxStairsCount).AtMost(MAX_STAIRS_COUNT_LIMIT);
}

void FinishLine::Awake() {
    MaxStairsCount = _maxStairsCount;
}

void FinishLine::Start() {
    const Staircase* staircase = _referenceStair.Get();
    if (!staircase) {
        Engine::Debug::LogWarning("FinishLine \"" + name() +
                                  "\" has no reference staircase to stand level with");
        return;
    }
    const Engine::Vector3 last = staircase->transform().position() +
                                 staircase->StairsOffset() * static_cast<float>(_maxStairsCount - 1);
    Engine::Transform& t = transform();
    t.SetPosition(Engine::Vector3(t.position().x, last.y, last.z));
}
