/*
 * Holds a run as awards sorted by time with rising stair counts. Add and Finish refuse values that
 * would break that order, and StairsAt relies on it for a binary search.
 */
#include "game/race/GhostRun.h"

#include <algorithm>
#include <cmath>

bool GhostRun::Add(float seconds, int stairs) {
    if (!std::isfinite(seconds) || seconds < 0.0f || _samples.size() >= MAX_SAMPLES) return false;
    // Equal times pass, equal counts do not.
    if (!_samples.empty() && (seconds < _samples.back().seconds || stairs <= _samples.back().stairs))
        return false;
    if (stairs <= 0) return false;
    _samples.push_back({seconds, stairs});
    return true;
}

int GhostRun::StairsAt(float seconds) const {
    // Finds the first award later than `seconds` and steps back one: with 1.2:8 and 3.5:14, 3.5
    // gives 14 and 1.0 gives 0.
    const auto after = std::upper_bound(_samples.begin(), _samples.end(), seconds,
                                        [](float t, const Sample& s) { return t < s.seconds; });
    return after == _samples.begin() ? 0 : std::prev(after)->stairs;
}

bool GhostRun::Finish(float seconds) {
    if (!std::isfinite(seconds) || !(seconds > 0.0f)) return false;
    if (!_samples.empty() && seconds < _samples.back().seconds) return false;
    _finishSeconds = seconds;
    return true;
}

void GhostRun::Clear() {
    _samples.clear();
    _finishSeconds = 0.0f;
}

void GhostRun::CopyFrom(const GhostRun& other) {
    _samples.assign(other._samples.begin(), other._samples.end());
    _finishSeconds = other._finishSeconds;
}
