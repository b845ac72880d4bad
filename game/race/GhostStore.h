#pragma once

#include "game/race/GhostRun.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The player's best finished run of each race (RaceKey), kept in the persistent data folder as
// one text file, a line per race: its key, the finish time, the order it was last finished in,
// then "seconds:stairs" for each award:
//   # Word Race ghosts: race key, finish seconds, play order, then seconds:stairs per award
//   seed-7 84.25 12 1.21666670:8 3.51666665:14 ...
// It stays bounded: the seeds finished last (at most MAX_SEEDS) and the latest days (at most
// MAX_DAYS); a race finished again counts as finished last, and only a faster run replaces its
// ghost. A damaged file is never fatal: the lines that read are kept, the file as it was is set
// aside whole as "ghosts.txt.bad" with one warning, and the good lines are written back.
//
// A race records without allocating once Prepare has made room for it: the deciding frame finds
// its entry, copies the run, drops what the bounds push out and writes the file in the background
// from a buffer made then.
class GhostStore {
public:
    static constexpr const char* FILE_NAME = "ghosts.txt";
    static constexpr const char* SET_ASIDE_NAME = "ghosts.txt.bad";
    static constexpr std::size_t MAX_SEEDS = 50;
    static constexpr std::size_t MAX_DAYS = 400;

    struct Entry {
        std::string key;
        std::uint64_t order = 0;
        GhostRun run; // empty: room made for a race not finished yet (never written)
    };

    // The store of the data folder (see above for a damaged file).
    static GhostStore Load();
    // The lines of `text` that read; `problems` counts the others and `firstProblem` names the
    // first of them ("line 3: ...").
    static GhostStore Parse(std::string_view text, int& problems, std::string& firstProblem);
    std::string Serialize() const;

    // The best finished run of a race; null when there is none.
    const GhostRun* Find(std::string_view key) const;
    // Makes room for recording a run of up to `samples` awards on `key`, and for writing the file
    // with it; an invalid key is refused (false).
    bool Prepare(std::string_view key, std::size_t samples);
    // A finished run of `key`: the race becomes the last finished; the run replaces the ghost when
    // there was none or it is faster. Then the bounds are applied and the file is written in the
    // background. True when the run became the ghost; false also for a run not finished or a key
    // refused.
    bool Record(std::string_view key, const GhostRun& run);

    // Finished races kept, of seeds and of days.
    std::size_t SeedCount() const;
    std::size_t DayCount() const;
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    Entry* FindEntry(std::string_view key);
    void ApplyBounds();
    void SerializeInto(std::string& text) const;
    std::size_t SerializedBytesBound(std::size_t extraSamples) const;

    std::vector<Entry> _entries;
    std::uint64_t _lastOrder = 0;
    std::string _text; // the file's next contents, in room made by Prepare
};
