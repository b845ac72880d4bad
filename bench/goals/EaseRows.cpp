// Each ease against Linear, swept over 0..1 as a tween evaluates it.
#include "GoalsRows.h"
#include "GoalsTable.h"

#include "engine/reflect/FieldCodec.h"
#include "lib/interpolation/EasingUtility.h"

#include <string>
#include <vector>

namespace Goals {
namespace {

// One sweep of t over 0..1 through an ease, as a tween evaluates it; ns per call.
double NanosPerEase(Brindle::Utilities::Ease ease) {
    constexpr int CALLS = 1 << 16;
    float sum = 0.0f, t = 0.0f;
    const double t0 = ThreadSeconds();
    for (int i = 0; i < CALLS; ++i) {
        sum += Brindle::Utilities::EasingUtility::Evaluate01(ease, t);
        // The step is 1/65536, a power of two, so each sum is exact in a float and no rounding
        // error builds up. The last value evaluated is 65535/65536, just short of 1.
        t += 1.0f / CALLS;
    }
    const double ns = (ThreadSeconds() - t0) * 1e9 / CALLS;
    // The empty asm claims to read `sum`, which keeps the optimizer from dropping the calls as
    // unused work.
    asm volatile("" : : "r"(sum));
    return ns;
}

void EasesAgainstLinear(int repetitions) {
    using Brindle::Utilities::Ease;
    constexpr int EASES = 32;
    std::vector<double> times[EASES], linear[EASES];
    for (int r = 0; r < repetitions; ++r) {
        for (int e = 0; e < EASES; ++e) {
            // Linear is timed again right before each ease, so a drift in machine speed touches
            // both sides of a ratio alike.
            linear[e].push_back(NanosPerEase(Ease::Linear));
            times[e].push_back(NanosPerEase(static_cast<Ease>(e)));
        }
    }
    double worst = 0.0;
    std::string worstName;
    double worstLinear = 0.0;
    // Value 0 is timed but not ranked, which leaves the 31 named in the row.
    for (int e = 1; e < EASES; ++e) {
        const double m = Median(times[e]), l = Median(linear[e]);
        if (m / l > worst) {
            worst = m / l;
            worstLinear = l;
            worstName = std::string(ReflectEnum(static_cast<Ease>(e)).NameOf(static_cast<Ease>(e)));
        }
    }
    // Ratio times Linear gives back the ease's own median: 6 times 2 ns prints as 12 ns.
    Add({"slowest ease (" + worstName + "), of 31", "Linear", worst * worstLinear, worstLinear, "ns",
         "<= 15x", worst <= 15.0});
}

} // namespace

void EaseRows(int repetitions) {
    EasesAgainstLinear(repetitions);
}

} // namespace Goals
