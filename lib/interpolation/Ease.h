#pragma once

#include "engine/reflect/EnumTable.h"

#include <cstdint>

namespace Brindle::Utilities {

/// The easing curves of EasingUtility. The values index its function table, so they are part of the
/// saved format of scenes and must not be renumbered.
enum class Ease : std::int32_t {
    Linear = 0,
    Spring = 1,
    // From here the curves come in threes, ease-in, ease-out and in-out, so a family's values are
    // neighbours: Quad takes 2 to 4 and Elastic 29 to 31.
    EaseInQuad = 2,
    EaseOutQuad = 3,
    EaseInOutQuad = 4,
    EaseInCubic = 5,
    EaseOutCubic = 6,
    EaseInOutCubic = 7,
    EaseInQuart = 8,
    EaseOutQuart = 9,
    EaseInOutQuart = 10,
    EaseInQuint = 11,
    EaseOutQuint = 12,
    EaseInOutQuint = 13,
    EaseInSine = 14,
    EaseOutSine = 15,
    EaseInOutSine = 16,
    EaseInExpo = 17,
    EaseOutExpo = 18,
    EaseInOutExpo = 19,
    EaseInCirc = 20,
    EaseOutCirc = 21,
    EaseInOutCirc = 22,
    EaseInBounce = 23,
    EaseOutBounce = 24,
    EaseInOutBounce = 25,
    EaseInBack = 26,
    EaseOutBack = 27,
    EaseInOutBack = 28,
    EaseInElastic = 29,
    EaseOutElastic = 30,
    // The highest value is one below EasingUtility::FUNCTION_COUNT, which is 32. A new curve goes
    // after it and needs that count raised, since Get throws for a larger index.
    EaseInOutElastic = 31,
};

/// The names scene files give the values: "Linear", "Spring", "EaseInQuad", "EaseOutQuad",
/// "EaseInOutQuad", "EaseInCubic", "EaseOutCubic", "EaseInOutCubic", "EaseInQuart", "EaseOutQuart",
/// "EaseInOutQuart", "EaseInQuint", "EaseOutQuint", "EaseInOutQuint", "EaseInSine", "EaseOutSine",
/// "EaseInOutSine", "EaseInExpo", "EaseOutExpo", "EaseInOutExpo", "EaseInCirc", "EaseOutCirc",
/// "EaseInOutCirc", "EaseInBounce", "EaseOutBounce", "EaseInOutBounce", "EaseInBack", "EaseOutBack",
/// "EaseInOutBack", "EaseInElastic", "EaseOutElastic", "EaseInOutElastic".
inline const Engine::EnumTable<Ease>& ReflectEnum(Ease) {
    static const Engine::EnumTable<Ease> table{
        {"Linear", Ease::Linear},
        {"Spring", Ease::Spring},
        {"EaseInQuad", Ease::EaseInQuad},
        {"EaseOutQuad", Ease::EaseOutQuad},
        {"EaseInOutQuad", Ease::EaseInOutQuad},
        {"EaseInCubic", Ease::EaseInCubic},
        {"EaseOutCubic", Ease::EaseOutCubic},
        {"EaseInOutCubic", Ease::EaseInOutCubic},
        {"EaseInQuart", Ease::EaseInQuart},
        {"EaseOutQuart", Ease::EaseOutQuart},
        {"EaseInOutQuart", Ease::EaseInOutQuart},
        {"EaseInQuint", Ease::EaseInQuint},
        {"EaseOutQuint", Ease::EaseOutQuint},
        {"EaseInOutQuint", Ease::EaseInOutQuint},
        {"EaseInSine", Ease::EaseInSine},
        {"EaseOutSine", Ease::EaseOutSine},
        {"EaseInOutSine", Ease::EaseInOutSine},
        {"EaseInExpo", Ease::EaseInExpo},
        {"EaseOutExpo", Ease::EaseOutExpo},
        {"EaseInOutExpo", Ease::EaseInOutExpo},
        {"EaseInCirc", Ease::EaseInCirc},
        {"EaseOutCirc", Ease::EaseOutCirc},
        {"EaseInOutCirc", Ease::EaseInOutCirc},
        {"EaseInBounce", Ease::EaseInBounce},
        {"EaseOutBounce", Ease::EaseOutBounce},
        {"EaseInOutBounce", Ease::EaseInOutBounce},
        {"EaseInBack", Ease::EaseInBack},
        {"EaseOutBack", Ease::EaseOutBack},
        {"EaseInOutBack", Ease::EaseInOutBack},
        {"EaseInElastic", Ease::EaseInElastic},
        {"EaseOutElastic", Ease::EaseOutElastic},
        {"EaseInOutElastic", Ease::EaseInOutElastic},
    };
    return table;
}

} // namespace Brindle::Utilities
