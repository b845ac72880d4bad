/*
 * Keeps one result per day in a map from day number to result, and turns that map into JSON text
 * and back. ReadDays does the checking for both Parse, which takes text, and Load, which takes the
 * data folder's file through DataFileJson. Record loads the file afresh, adds a result only if the
 * day has none, and writes the whole map back. The map's order by day number is what lets Record
 * drop the earliest day first.
 */
#include "game/race/DailyResults.h"

#include "game/race/DataFileJson.h"

#include "engine/assets/JsonDocument.h"
#include "engine/services/PersistentData.h"

#include <cmath>

namespace {

constexpr const char* kFreshDaily = "{\"days\": {}}\n";

// The type is tested first, so a string or a fraction such as 5.0 is refused before it is
// converted. The comparison is made in long long, so 3000000000 is seen as too high instead of
// being narrowed to int first.
bool IsDailyCount(const nlohmann::json& v, int low, int high) {
    return v.is_number_integer() && v.get<long long>() >= low && v.get<long long>() <= high;
}

// The days of `doc`, or empty with `problem` set.
std::optional<std::map<std::int32_t, DailyResults::Result>> ReadDays(const nlohmann::json& doc,
                                                                     std::string& problem) {
    if (!doc.is_object() || !doc.contains("days") || !doc["days"].is_object()) {
        problem = "no \"days\" object";
        return std::nullopt;
    }
    // One bad day refuses the whole document: the days read so far are dropped with this local
    // map, and `problem` names the first fault met.
    std::map<std::int32_t, DailyResults::Result> days;
    for (auto item = doc["days"].begin(); item != doc["days"].end(); ++item) {
        // Named, not bound: the lambdas below capture them.
        const std::string& key = item.key();
        const nlohmann::json& entry = item.value();
        std::string dateProblem;
        const std::optional<CalendarDay> day = CalendarDay::Parse(key, dateProblem);
        if (!day) {
            problem = "day " + dateProblem;
            return std::nullopt;
        }
        const auto bad = [&](const char* what) {
            problem = "day " + key + ": " + what;
            return std::nullopt;
        };
        if (!entry.is_object()) return bad("not an object");
        DailyResults::Result r;
        // A field that is absent reads as JSON null. The count checks below refuse null, so those
        // four are required, while a missing "seconds" passes and means not finished. `missing` is
        // static because the lambda returns a reference to it.
        const auto field = [&](const char* name) -> const nlohmann::json& {
            static const nlohmann::json missing;
            auto it = entry.find(name);
            return it == entry.end() ? missing : *it;
        };
        if (!IsDailyCount(field("place"), 1, 1000)) return bad("\"place\" is not a place");
        if (!IsDailyCount(field("words"), 0, 1000000)) return bad("\"words\" is not a count");
        if (!IsDailyCount(field("bestStreak"), 0, 1000000)) return bad("\"bestStreak\" is not a count");
        if (!IsDailyCount(field("multiplier"), 1, 1000000)) return bad("\"multiplier\" is not a multiplier");
        const nlohmann::json& seconds = field("seconds");
        if (!seconds.is_null() &&
            (!seconds.is_number() || !std::isfinite(seconds.get<double>()) || !(seconds.get<double>() > 0)))
            return bad("\"seconds\" is not a time");
        r.place = field("place").get<int>();
        r.words = field("words").get<int>();
        r.bestStreak = field("bestStreak").get<int>();
        r.multiplier = field("multiplier").get<int>();
        if (!seconds.is_null()) r.seconds = seconds.get<float>();
        days[day->DayNumber()] = r;
    }
    return days;
}

} // namespace

std::optional<DailyResults> DailyResults::Parse(std::string_view text, std::string& problem) {
    const nlohmann::json doc = Engine::JsonDocument::ParseOrDiscard(text);
    if (doc.is_discarded()) {
        problem = "not JSON";
        return std::nullopt;
    }
    auto days = ReadDays(doc, problem);
    if (!days) return std::nullopt;
    DailyResults results;
    results._days = std::move(*days);
    return results;
}

std::string DailyResults::Serialize() const {
    nlohmann::json days = nlohmann::json::object();
    for (const auto& [number, r] : _days) {
        nlohmann::json entry;
        // For example, 52.3 held as a float is about 52.2999992; times 1000 it rounds to 52300,
        // and the file gets 52.3.
        entry["place"] = r.place;
        // Whole milliseconds: float noise in the file would only confuse a reader.
        entry["seconds"] =
            r.seconds ? nlohmann::json(std::round(*r.seconds * 1000.0) / 1000.0) : nlohmann::json(nullptr);
        entry["words"] = r.words;
        entry["bestStreak"] = r.bestStreak;
        entry["multiplier"] = r.multiplier;
        days[CalendarDay::FromDayNumber(number).ToString()] = entry;
    }
    nlohmann::json doc;
    doc["days"] = days;
    return doc.dump(1) + "\n";
}

DailyResults DailyResults::Load() {
    const nlohmann::json doc = DataFileJson::Read(
        FILE_NAME,
        [](const nlohmann::json& d, std::string& problem) { return ReadDays(d, problem).has_value(); },
        kFreshDaily);
    // Null stands for a missing or damaged file and gives empty results. The days are read a
    // second time here because the check passed to Read can only answer yes or no, not hand over
    // the map.
    DailyResults results;
    std::string problem;
    if (auto days = doc.is_null() ? std::nullopt : ReadDays(doc, problem)) results._days = std::move(*days);
    return results;
}

const DailyResults::Result* DailyResults::Find(const CalendarDay& day) const {
    auto it = _days.find(day.DayNumber());
    return it == _days.end() ? nullptr : &it->second;
}

// With results on days 10, 11 and 12, asking on day 12 or on day 13 before playing gives 3. On day
// 14 the count starts at day 13, which has no result, and gives 0.
int DailyResults::DaysInRow(const CalendarDay& today) const {
    CalendarDay day = Find(today) ? today : today.Previous();
    int run = 0;
    while (Find(day)) {
        ++run;
        day = day.Previous();
    }
    return run;
}

bool DailyResults::Record(const CalendarDay& day, const Result& result, DailyResults* after) {
    DailyResults now = Load();
    const bool counts = !now.Find(day);
    if (counts) {
        now._days[day.DayNumber()] = result;
        // The lowest day number goes first: a 401st day pushes out the earliest one kept.
        while (now._days.size() > MAX_DAYS)
            now._days.erase(now._days.begin());
    }
    // A practice race leaves the map as loaded, so the write is skipped.
    const bool written = !counts || Engine::PersistentData::WriteFileAtomically(FILE_NAME, now.Serialize());
    if (after) *after = std::move(now);
    return counts && written;
}
