/*
 * Turns ghost runs into lines of text and back, and keeps the list of entries within fixed bounds.
 * Load hands the file's text to Parse, which builds entries line by line and trims them once at
 * the end. For a race, Prepare grows the entry list, the run and the text buffer ahead of time;
 * Record then updates one entry, trims, and writes the whole list out through that buffer. An
 * entry whose run has no finish time is a placeholder, which Find, the counts, the trimming and
 * the writing pass over.
 */
#include "game/race/GhostStore.h"

#include "game/race/RaceKey.h"

#include "engine/core/Debug.h"
#include "engine/services/PersistentData.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace {

constexpr const char* kGhostHeader =
    "# Word Race ghosts: race key, finish seconds, play order, then seconds:stairs per award\n";
// "%.3f:%d " of a sample, and the key, finish and order of a line, at their longest.
constexpr std::size_t kGhostSampleBytes = 32;
// At most 40 characters of key, 14 of finish time, 20 digits of order and two spaces make 76, so
// the terminator or line end fits too.
constexpr std::size_t kGhostLineBytes = 96;

// Cuts the next field off the front of `line`: "  seed-7 84.25" gives "seed-7" and leaves "
// 84.25". An empty result means the line is used up.
std::string_view NextGhostField(std::string_view& line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    std::size_t end = 0;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t')
        ++end;
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(end);
    return field;
}

// strtof needs a terminated string, hence the copy, made only after the length check. It sets
// `errno` on a range error but does not reset it on success, so `errno` is cleared first. The
// finite test turns away "inf" and "nan", which strtof accepts. `out` may be changed even when the
// result is false.
bool ReadGhostFloat(std::string_view field, float& out) {
    if (field.empty() || field.size() > 32) return false;
    const std::string text(field);
    char* stop = nullptr;
    errno = 0;
    out = std::strtof(text.c_str(), &stop);
    return errno == 0 && *stop == '\0' && std::isfinite(out);
}

bool ReadGhostUnsigned(std::string_view field, std::uint64_t& out, std::uint64_t max) {
    if (field.empty() || field.size() > 20) return false;
    out = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so `out` cannot wrap. With a max of 1000000000 and `out` at
        // 100000000, a digit 0 passes (limit 100000000) but a digit 1 does not (limit 99999999).
        // `max` must be at least 9, or the subtraction itself could wrap.
        if (out > (max - digit) / 10) return false;
        out = out * 10 + digit;
    }
    return true;
}

// One line into `entry`; the reason it does not read otherwise.
std::optional<std::string> ParseGhostLine(std::string_view line, GhostStore::Entry& entry) {
    const std::string_view key = NextGhostField(line);
    if (!RaceKey::IsDaily(key)) return "not a race key";
    entry.key.assign(key);
    float finish = 0.0f;
    if (!ReadGhostFloat(NextGhostField(line), finish) || !(finish > 0.0f)) return "no finish time";
    // Half the range is left free above the largest order read, so counting on from it in Record
    // does not overflow.
    if (!ReadGhostUnsigned(NextGhostField(line), entry.order, UINT64_MAX / 2)) return "no play order";
    entry.run.Clear();
    for (std::string_view field = NextGhostField(line); !field.empty(); field = NextGhostField(line)) {
        const std::size_t colon = field.find(':');
        float seconds = 0.0f;
        std::uint64_t stairs = 0;
        if (colon == std::string_view::npos || !ReadGhostFloat(field.substr(0, colon), seconds) ||
            !ReadGhostUnsigned(field.substr(colon + 1), stairs, 1'000'000'000))
            return "an award that is not seconds:stairs";
        // The cap on `stairs` above fits an int, so the cast loses nothing. Add gives no reason
        // for refusing; the size tells a full run from a misplaced award.
        if (!entry.run.Add(seconds, static_cast<int>(stairs)))
            return entry.run.Samples().size() >= GhostRun::MAX_SAMPLES ? "too many awards"
                                                                       : "awards out of order";
    }
    if (entry.run.Empty()) return "no awards";
    // Set last, because Finish compares the time with the final award.
    if (!entry.run.Finish(finish)) return "a finish before the last award";
    return std::nullopt;
}

bool GhostDayBefore(const GhostStore::Entry* a, const GhostStore::Entry* b) {
    return a->key < b->key; // "daily-YYYY-MM-DD" sorts by date
}

} // namespace

GhostStore GhostStore::Parse(std::string_view text, int& problems, std::string& firstProblem) {
    GhostStore store;
    std::unordered_set<std::string_view> keys;
    problems = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counts blank and comment lines too, so a reported number matches the line's place in the
        // file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        Entry entry;
        std::optional<std::string> problem = ParseGhostLine(line, entry);
        // Keys seen so far, as views into the text: a file of many races reads in one pass.
        std::string_view rest = line.substr(first);
        // The key is remembered only when its line read well. A damaged line therefore does not
        // block a later good one for the same race, and of two good lines the first wins.
        if (!problem && !keys.insert(NextGhostField(rest)).second) problem = "a second line for " + entry.key;
        if (problem) {
            if (problems++ == 0) firstProblem = "line " + std::to_string(lineNumber) + ": " + *problem;
            continue;
        }
        // Record counts on from the highest order read, so the next race finished ranks as the
        // latest.
        store._lastOrder = std::max(store._lastOrder, entry.order);
        store._entries.push_back(std::move(entry));
    }
    store.ApplyBounds();
    return store;
}

GhostStore GhostStore::Load() {
    const std::optional<std::string> text = Engine::PersistentData::ReadFile(FILE_NAME);
    if (!text) return GhostStore();
    int problems = 0;
    std::string first;
    GhostStore store = Parse(*text, problems, first);
    // The rewrite below depends on the set-aside copy succeeding; if that write fails, the damaged
    // file is left in place.
    if (problems > 0) {
        Engine::Debug::LogWarning(std::string(FILE_NAME) + " in the data folder is damaged (" +
                                  std::to_string(problems) + (problems == 1 ? " line" : " lines") +
                                  " unread, " + first + "): it is set aside as " + SET_ASIDE_NAME +
                                  " and the ghosts that read are kept");
        // The damaged file is kept whole beside the new one, so nothing in it is lost.
        if (Engine::PersistentData::WriteFileAtomically(SET_ASIDE_NAME, *text))
            Engine::PersistentData::WriteFileAtomically(FILE_NAME, store.Serialize());
    }
    return store;
}

std::string GhostStore::Serialize() const {
    std::string text;
    text.reserve(SerializedBytesBound(0));
    SerializeInto(text);
    return text;
}

// Appends into room the caller made, so that a save in a frame allocates nothing.
void GhostStore::SerializeInto(std::string& text) const {
    text.clear();
    text += kGhostHeader;
    char field[kGhostLineBytes];
    for (const Entry& entry : _entries) {
        if (!entry.run.Finished()) continue;
        int n = std::snprintf(field, sizeof field, "%.40s %.9g %llu", entry.key.c_str(),
                              static_cast<double>(entry.run.FinishSeconds()),
                              static_cast<unsigned long long>(entry.order));
        text.append(field, static_cast<std::size_t>(std::max(0, n)));
        for (const GhostRun::Sample& s : entry.run.Samples()) {
            // Nine digits give the float back exactly, so the ghost replays the very times it recorded.
            n = std::snprintf(field, sizeof field, " %.9g:%d", static_cast<double>(s.seconds), s.stairs);
            text.append(field, static_cast<std::size_t>(std::max(0, n)));
        }
        text += '\n';
    }
}

// An upper bound for the whole file, with one spare line and `extraSamples` more awards. Capacity
// is counted as well as size, since a run may grow into its reserved room before the next save.
std::size_t GhostStore::SerializedBytesBound(std::size_t extraSamples) const {
    std::size_t bytes =
        std::char_traits<char>::length(kGhostHeader) + kGhostLineBytes + extraSamples * kGhostSampleBytes;
    for (const Entry& entry : _entries)
        bytes +=
            kGhostLineBytes + std::max(entry.run.Samples().size(), entry.run.Capacity()) * kGhostSampleBytes;
    return bytes;
}

const GhostRun* GhostStore::Find(std::string_view key) const {
    for (const Entry& entry : _entries)
        if (entry.key == key) return entry.run.Finished() ? &entry.run : nullptr;
    return nullptr;
}

GhostStore::Entry* GhostStore::FindEntry(std::string_view key) {
    for (Entry& entry : _entries)
        if (entry.key == key) return &entry;
    return nullptr;
}

bool GhostStore::Prepare(std::string_view key, std::size_t samples) {
    if (!RaceKey::IsDaily(key)) return false;
    samples = std::min(samples, GhostRun::MAX_SAMPLES);
    Entry* entry = FindEntry(key);
    if (!entry) {
        // The placeholder has no finish time, so Find still answers null for this race until
        // Record fills it.
        _entries.push_back(Entry{std::string(key), 0, GhostRun()});
        entry = &_entries.back();
    }
    entry->run.Reserve(samples);
    // One more entry may come and go while the bounds are applied; the vector keeps its room.
    _entries.reserve(_entries.size() + 1);
    // Measured after the reservations above, so that the run's new capacity is included.
    const std::size_t bytes = SerializedBytesBound(samples);
    _text.reserve(bytes);
    Engine::PersistentData::PrepareBackgroundWrites(bytes);
    return true;
}

bool GhostStore::Record(std::string_view key, const GhostRun& run) {
    if (!run.Finished() || run.Empty() || !RaceKey::IsDaily(key)) return false;
    Entry* entry = FindEntry(key);
    if (!entry) {
        _entries.push_back(Entry{std::string(key), 0, GhostRun()});
        entry = &_entries.back();
    }
    // Raised for a slower run too: it marks when the race was last finished, which decides the
    // seeds to keep.
    entry->order = ++_lastOrder;
    // A tie keeps the older ghost. This is settled before ApplyBounds, which may move or erase
    // entries and leave `entry` dangling.
    const bool faster = !entry->run.Finished() || run.FinishSeconds() < entry->run.FinishSeconds();
    if (faster) entry->run.CopyFrom(run);
    ApplyBounds();
    SerializeInto(_text);
    Engine::PersistentData::WriteFileInBackground(FILE_NAME, _text);
    return faster;
}

std::size_t GhostStore::SeedCount() const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) {
        return e.run.Finished() && RaceKey::IsDaily(e.key) == false;
    }));
}

std::size_t GhostStore::DayCount() const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) {
        return e.run.Finished() && RaceKey::IsDaily(e.key) == true;
    }));
}

// Drops the seeds finished longest ago and the earliest days beyond the bounds. Entries waiting
// for a run are kept: they are the race being played. A record pushes out at most one entry,
// found without allocating; a file read may hold any number too many, cut in one sort.
void GhostStore::ApplyBounds() {
    const std::size_t seeds = SeedCount(), days = DayCount();
    if (seeds <= MAX_SEEDS && days <= MAX_DAYS) return;
    // At most one over the combined bounds takes the path without allocation. With 51 seeds and
    // 400 days, one seed goes and the repeated call returns at once. One kind can be further over
    // while the other has room, as with 52 seeds and 10 days; then each call drops one more.
    if (seeds + days <= MAX_SEEDS + MAX_DAYS + 1) {
        const bool dropDay = days > MAX_DAYS;
        const Entry* drop = nullptr;
        for (const Entry& e : _entries) {
            if (!e.run.Finished() || RaceKey::IsDaily(e.key) != dropDay) continue;
            // For days the earliest date goes, whenever it was played, so a day just recorded can
            // itself be the one dropped.
            if (!drop || (dropDay ? GhostDayBefore(&e, drop) : e.order < drop->order)) drop = &e;
        }
        if (drop) _entries.erase(_entries.begin() + (drop - _entries.data()));
        ApplyBounds(); // the other kind may be over too
        return;
    }
    std::vector<const Entry*> seedList, dayList;
    for (const Entry& e : _entries) {
        if (!e.run.Finished()) continue;
        (RaceKey::IsDaily(e.key) == true ? dayList : seedList).push_back(&e);
    }
    // Latest first: what lies past the bound goes.
    std::sort(seedList.begin(), seedList.end(),
              [](const Entry* a, const Entry* b) { return a->order > b->order; });
    std::sort(dayList.begin(), dayList.end(),
              [](const Entry* a, const Entry* b) { return GhostDayBefore(b, a); });
    // Marks by index first, because the sorted lists point into `_entries` and those pointers must
    // not be followed once entries start to move.
    std::vector<bool> dropped(_entries.size(), false);
    for (std::size_t i = MAX_SEEDS; i < seedList.size(); ++i)
        dropped[static_cast<std::size_t>(seedList[i] - _entries.data())] = true;
    for (std::size_t i = MAX_DAYS; i < dayList.size(); ++i)
        dropped[static_cast<std::size_t>(dayList[i] - _entries.data())] = true;
    // Closes the gaps in one pass, keeping the survivors in their order. The test on `kept` avoids
    // moving an entry onto itself.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (!dropped[i]) {
            if (kept != i) _entries[kept] = std::move(_entries[i]);
            ++kept;
        }
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(kept), _entries.end());
}
