#pragma once

#include "lib/interpolation/Ease.h"
#include "lib/interpolation/LoopMode.h"

#include <cstdint>

namespace Brindle::Interpolation::Legacy {

/// A node of a legacy chain of eased segments, configured fluently and sampled with At.
template <typename T>
class IInterpolable {
public:
    virtual ~IInterpolable() = default;

    /// Configures the segment after this node (made if missing) and returns it.
    virtual IInterpolable& Interpolate(const T& source, const T& target, float seconds) = 0;
    /// Options of this node's segment, each returning the node: seconds before its first pass, its
    /// ease, its number of passes and how the odd-numbered ones run.
    ///@{
    virtual IInterpolable& WithDelay(float seconds) = 0;
    virtual IInterpolable& WithEase(Utilities::Ease ease) = 0;
    virtual IInterpolable& WithLoops(std::int32_t loops, LoopMode mode) = 0;
    ///@}
    /// The chain's value at seconds, with this node as its last segment.
    virtual T At(float seconds, bool wrapSeconds) const = 0;
};

} // namespace Brindle::Interpolation::Legacy
