#pragma once

namespace Brindle::Interpolation {

/// Something that plays over time and can be paused and rewound.
class IPlayable {
public:
    virtual ~IPlayable() = default;

    /// Starts or resumes from where the clock stands.
    virtual void Play() = 0;
    /// Stops advancing and keeps the clock.
    virtual void Pause() = 0;
    /// Pauses and rewinds to the start.
    virtual void Stop() = 0;
};

} // namespace Brindle::Interpolation
