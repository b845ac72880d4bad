#pragma once

#include <cstddef>
#include <vector>

// One finished run of the player on one race, as the ghost replays it: the player's stair count
// after each award, at the race time the award came (seconds from the end of the countdown), and
// the race time the player finished. Between awards the count holds, so the run is a step curve
// and replays exactly: StairsAt(t) is the count of the last award at or before t.
class GhostRun {
public:
    struct Sample {
        float seconds = 0.0f;
        int stairs = 0;
        bool operator==(const Sample&) const = default;
    };

    // The most awards one run keeps: a word earns at least 3 stairs, so this covers finish lines
    // of several thousand stairs, and a damaged file cannot ask for more.
    static constexpr std::size_t MAX_SAMPLES = 4096;

    // Keeps an award; false (and nothing kept) when it goes back in time, does not raise the
    // count, is not a finite time of 0 or more, or the run is full.
    bool Add(float seconds, int stairs);
    int StairsAt(float seconds) const;
    const std::vector<Sample>& Samples() const { return _samples; }
    bool Empty() const { return _samples.empty(); }

    // The race time the player finished; 0 while it has not.
    float FinishSeconds() const { return _finishSeconds; }
    // False (nothing changed) for a time that is not finite, not positive or before the last award.
    bool Finish(float seconds);
    bool Finished() const { return _finishSeconds > 0.0f; }

    // Room for `samples` awards, so that recording a race allocates nothing.
    void Reserve(std::size_t samples) { _samples.reserve(samples); }
    std::size_t Capacity() const { return _samples.capacity(); }
    // Forgets the run, keeping the room.
    void Clear();
    // Takes `other`'s awards and finish into room already made (no allocation when it fits).
    void CopyFrom(const GhostRun& other);

    bool operator==(const GhostRun&) const = default;

private:
    std::vector<Sample> _samples;
    float _finishSeconds = 0.0f;
};
