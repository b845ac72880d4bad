/*
 * Keeps the best time for each difficulty in memory and in a small text file. Load reads the file
 * through ParseGoodLines, and Record updates the array and hands the whole serialized text to a
 * background write. That write calls MergeIntoFile, which parses both the file and the new text
 * and keeps the better time of each level. In the array a value of 0 means no time yet, so
 * comparisons test for a positive value first.
 */
#include "game/race/BestTimes.h"

#include "engine/core/Debug.h"
#include "engine/services/PersistentData.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Stripping '\r' lets a file with Windows line endings parse the same as one without.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

BestTimes BestTimes::ParseGoodLines(std::string_view text, std::string* problem) {
    BestTimes times;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // The last line may lack a newline; npos then consumes the rest of the text, which ends
        // the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const std::size_t space = line.find(' ');
        const std::optional<Difficulty::Level> level =
            space == std::string_view::npos ? std::nullopt : Difficulty::Parse(line.substr(0, space));
        // Copied into a std::string because strtof needs a terminated string, which a view into
        // the middle of the text is not.
        const std::string number(space == std::string_view::npos ? std::string_view()
                                                                 : Trim(line.substr(space)));
        char* stop = nullptr;
        // strtof reports a value out of range only through errno, and it does not clear an earlier
        // error itself.
        errno = 0;
        const float seconds = number.empty() ? 0.0f : std::strtof(number.c_str(), &stop);
        // The order matters: stop stays null when number is empty, so that test must come before
        // *stop is read. The *stop test refuses trailing characters, as in "84.25s", and isfinite
        // refuses "inf" and "nan", which strtof accepts.
        if (!level || number.empty() || errno != 0 || *stop != '\0' || !std::isfinite(seconds) ||
            !(seconds > 0.0f)) {
            // Only the first bad line is reported, so a caller that passes a problem string must
            // pass it empty.
            if (problem && problem->empty())
                *problem =
                    "line " + std::to_string(lineNumber) + ": \"" + std::string(line.substr(0, 60)) + "\"";
            continue;
        }
        float& best = times._best[static_cast<std::size_t>(*level)];
        // A level listed twice keeps its lower time: 84.25 followed by 80.5 gives 80.5, in either
        // order.
        if (!(best > 0.0f) || seconds < best) best = seconds;
    }
    return times;
}

std::optional<BestTimes> BestTimes::Parse(std::string_view text, std::string& problem) {
    problem.clear();
    BestTimes times = ParseGoodLines(text, &problem);
    if (!problem.empty()) return std::nullopt;
    return times;
}

BestTimes BestTimes::Merged(const BestTimes& a, const BestTimes& b) {
    BestTimes merged = a;
    for (std::size_t i = 0; i < merged._best.size(); ++i) {
        const float other = b._best[i];
        // A 0 on either side means no time and must not win as the smaller number. Merging 0 with
        // 84.25 gives 84.25.
        if (other > 0.0f && (!(merged._best[i] > 0.0f) || other < merged._best[i])) merged._best[i] = other;
    }
    return merged;
}

// On entry bytes holds the file's contents and on return the text to write. A file with "normal
// 84.25" and a current text with "normal 90.000" and "easy 50.000" gives easy 50.000 and normal
// 84.250. Damaged lines and foreign comments in the file are dropped.
void BestTimes::MergeIntoFile(std::string_view current, std::string& bytes) {
    const BestTimes merged = Merged(ParseGoodLines(bytes, nullptr), ParseGoodLines(current, nullptr));
    char text[SERIALIZED_BYTES];
    bytes.assign(text, merged.SerializeInto(text));
}

std::string BestTimes::Serialize() const {
    char text[SERIALIZED_BYTES];
    return std::string(text, SerializeInto(text));
}

// Into a buffer of the caller's, so that saving a record in a frame allocates nothing.
std::size_t BestTimes::SerializeInto(char (&text)[SERIALIZED_BYTES]) const {
    std::size_t used = static_cast<std::size_t>(
        std::snprintf(text, SERIALIZED_BYTES, "%s", "# Word Race best race times, in seconds\n"));
    for (const Difficulty::Level level :
         {Difficulty::Level::Easy, Difficulty::Level::Normal, Difficulty::Level::Hard}) {
        const float best = _best[static_cast<std::size_t>(level)];
        if (!(best > 0.0f)) continue;
        // A float's "%.3f" is at most 43 characters: the buffer holds every level's line.
        used += static_cast<std::size_t>(std::snprintf(text + used, SERIALIZED_BYTES - used, "%s %.3f\n",
                                                       Difficulty::Key(level), static_cast<double>(best)));
        // snprintf returns the length it wanted to write, even when it was cut short. The clamp
        // keeps used inside the buffer, so SERIALIZED_BYTES - used cannot wrap around.
        used = std::min(used, SERIALIZED_BYTES - 1);
    }
    return used;
}

BestTimes BestTimes::Load() {
    // A best time is saved in the frame that decides the race, which must not wait for the disk.
    Engine::PersistentData::PrepareBackgroundWrites(SERIALIZED_BYTES);
    const std::optional<std::string> text = Engine::PersistentData::ReadFile(FILE_NAME);
    if (!text) return BestTimes();
    std::string problem;
    BestTimes times = ParseGoodLines(*text, &problem);
    if (!problem.empty()) {
        // The file as found is kept for whoever wants to look, and the good lines go on.
        const std::string badName = std::string(FILE_NAME) + ".bad";
        // The copy is written first, and && stops there if it fails, so the damaged file is
        // replaced only once its contents are kept elsewhere.
        const bool setAside = Engine::PersistentData::WriteFileAtomically(badName, *text) &&
                              Engine::PersistentData::WriteFileAtomically(FILE_NAME, times.Serialize());
        Engine::Debug::LogWarning(std::string(FILE_NAME) + " in the data folder is damaged (" + problem +
                                  "): " + (setAside ? "it is kept as " + badName + " and " : std::string()) +
                                  "the times of its good lines are kept");
    }
    return times;
}

std::optional<float> BestTimes::Best(Difficulty::Level level) const {
    const float best = _best[static_cast<std::size_t>(level)];
    if (best > 0.0f) return best;
    return std::nullopt;
}

bool BestTimes::Record(Difficulty::Level level, float seconds) {
    // Written as !(seconds > 0.0f) and paired with isfinite, this turns away zero, negative,
    // infinite and NaN times before they reach the array.
    if (!std::isfinite(seconds) || !(seconds > 0.0f)) return false;
    float& best = _best[static_cast<std::size_t>(level)];
    // Equalling the best is not a record: 84.25 against 84.25 returns false and saves nothing.
    if (best > 0.0f && !(seconds < best)) return false;
    best = seconds;
    char text[SERIALIZED_BYTES];
    // The text holds every level's time, not just the new one, and MergeIntoFile reconciles it
    // with the file.
    Engine::PersistentData::UpdateFileInBackground(FILE_NAME, std::string_view(text, SerializeInto(text)),
                                                   MergeIntoFile);
    return true;
}
