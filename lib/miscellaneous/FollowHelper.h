#pragma once

#include "engine/reflect/EnumTable.h"
#include "engine/reflect/Fields.h"

#include <cstdint>

namespace Brindle::Miscellaneous {

/// Which goals one followed axis accepts: every goal, only rising ones, or only falling ones.
enum class FollowMode : std::int32_t { Always = 0, GreaterThan = 1, LessThan = 2 };

/// The names scene files give the values: "Always", "GreaterThan", "LessThan".
inline const Engine::EnumTable<FollowMode>& ReflectEnum(FollowMode) {
    static const Engine::EnumTable<FollowMode> table{{"Always", FollowMode::Always},
                                                     {"GreaterThan", FollowMode::GreaterThan},
                                                     {"LessThan", FollowMode::LessThan}};
    return table;
}

/// The smoothing of one followed coordinate. The stored goal starts at 0, so a GreaterThan axis
/// whose goal starts below 0 holds at 0 until the goal passes it (LessThan likewise from above).
class FollowHelper {
public:
    /// The field table (type "FollowHelper"): the settings `FollowMode`, `SmoothTime`, `MaxSpeed`.
    static void Reflect(Engine::Fields<FollowHelper>& fields);

    /// The next value of the coordinate: the stored goal at once when SmoothTime is 0, else a
    /// critically damped step towards it over the frame's (or physics step's) seconds.
    float SmoothDamp(float current, float target);

    FollowMode Mode = FollowMode::Always;
    float SmoothTime = 0.0f;
    float MaxSpeed = 1000.0f;

private:
    float _currentVelocity = 0.0f;
    float _target = 0.0f;
};

} // namespace Brindle::Miscellaneous
