#pragma once

namespace Brindle::Interpolation {

/// Something its owner advances by the frame's elapsed seconds.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;

    /// Advances by deltaTime seconds (the frame's scaled time, as a rule).
    virtual void Update(float deltaTime) = 0;
};

} // namespace Brindle::Interpolation
