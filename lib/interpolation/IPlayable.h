#pragma once

namespace Brindle::Interpolation {

/// Something that plays over time and can be paused and rewound.
class IPlayable {
public:
    virtual ~IPlayable() = default;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    /// Pauses and rewinds to the start.
    virtual void Stop() = 0;
};

} // namespace Brindle::Interpolation
