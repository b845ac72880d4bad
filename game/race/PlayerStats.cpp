/*
 * Reads, checks, updates and writes the player's lifetime counts. Parse and Load share FromJson,
 * which accepts a document whole or refuses it with a problem text. Record runs the full path:
 * Load, Add, Serialize, then the atomic write. Add keeps to the limits that FromJson enforces on
 * counts and word length, so that its own results are not refused at the next Load.
 */
#include "game/race/PlayerStats.h"

#include "game/race/DataFileJson.h"

#include "engine/assets/JsonDocument.h"
#include "engine/services/PersistentData.h"

#include <cctype>

namespace {

// Far enough below the int maximum that adding one before the cap cannot overflow.
constexpr int kMaxStatsCount = 100000000;
constexpr std::size_t kMaxStatsWordLength = 64;

// The type is tested before the value is read, so 3.0 or "3" is refused. Reading as long long lets
// a number too big for int fail the range test instead of being cut short.
bool IsStatsCount(const nlohmann::json& v) {
    return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= kMaxStatsCount;
}

// One bad field refuses the whole document, but an absent one keeps its default: `{}` gives stats
// of zero.
std::optional<PlayerStats> FromJson(const nlohmann::json& doc, std::string& problem) {
    if (!doc.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    PlayerStats stats;
    if (auto it = doc.find("levels"); it != doc.end()) {
        if (!it->is_object()) {
            problem = "\"levels\" is not an object";
            return std::nullopt;
        }
        for (const auto& [key, entry] : it->items()) {
            const std::optional<Difficulty::Level> level = Difficulty::Parse(key);
            if (!level || !entry.is_object()) {
                // The key comes from the file and may be very long, so the message quotes 20
                // characters at most.
                problem = "\"levels\" has \"" + key.substr(0, 20) + "\", not a difficulty's counts";
                return std::nullopt;
            }
            PlayerStats::Level& counts = stats.levels[static_cast<std::size_t>(*level)];
            for (const auto& [name, member] : {std::pair{"races", &PlayerStats::Level::races},
                                               std::pair{"wins", &PlayerStats::Level::wins}}) {
                auto field = entry.find(name);
                if (field == entry.end()) continue;
                if (!IsStatsCount(*field)) {
                    problem = "\"" + key + "\" \"" + name + "\" is not a count";
                    return std::nullopt;
                }
                counts.*member = field->get<int>();
            }
            // Checked once both fields are read. An entry with wins 2 and no races fails too, as
            // its races stay 0.
            if (counts.wins > counts.races) {
                problem = "\"" + key + "\" has more wins than races";
                return std::nullopt;
            }
        }
    }
    for (const auto& [name, member] : {std::pair{"bestStreak", &PlayerStats::bestStreak},
                                       std::pair{"dailiesPlayed", &PlayerStats::dailiesPlayed}}) {
        auto field = doc.find(name);
        if (field == doc.end()) continue;
        if (!IsStatsCount(*field)) {
            problem = std::string("\"") + name + "\" is not a count";
            return std::nullopt;
        }
        stats.*member = field->get<int>();
    }
    if (auto it = doc.find("longestWord"); it != doc.end()) {
        // An empty word passes, as Serialize writes one for a player who has found none yet. The
        // type test comes first because get_ref throws on a value that is not a string.
        bool letters = it->is_string() && it->get_ref<const std::string&>().size() <= kMaxStatsWordLength;
        if (letters)
            for (const char c : it->get_ref<const std::string&>())
                letters &= std::isalpha(static_cast<unsigned char>(c)) != 0;
        if (!letters) {
            problem = "\"longestWord\" is not a word";
            return std::nullopt;
        }
        stats.longestWord = it->get<std::string>();
    }
    return stats;
}

} // namespace

std::optional<PlayerStats> PlayerStats::Parse(std::string_view text, std::string& problem) {
    const nlohmann::json doc = Engine::JsonDocument::ParseOrDiscard(text);
    if (doc.is_discarded()) {
        problem = "not JSON";
        return std::nullopt;
    }
    return FromJson(doc, problem);
}

std::string PlayerStats::Serialize() const {
    nlohmann::json doc;
    nlohmann::json byLevel = nlohmann::json::object();
    // The keys written here must be ones Difficulty::Parse accepts, or FromJson refuses the file.
    for (const Difficulty::Level level :
         {Difficulty::Level::Easy, Difficulty::Level::Normal, Difficulty::Level::Hard}) {
        const Level& counts = At(level);
        byLevel[Difficulty::Key(level)] = {{"races", counts.races}, {"wins", counts.wins}};
    }
    doc["levels"] = byLevel;
    doc["bestStreak"] = bestStreak;
    doc["longestWord"] = longestWord;
    doc["dailiesPlayed"] = dailiesPlayed;
    return doc.dump(1) + "\n";
}

PlayerStats PlayerStats::Load() {
    // The check passed in just judges the document; the stats themselves come from the second
    // FromJson below.
    const nlohmann::json doc = DataFileJson::Read(
        FILE_NAME,
        [](const nlohmann::json& d, std::string& problem) { return FromJson(d, problem).has_value(); },
        PlayerStats().Serialize());
    std::string problem;
    if (doc.is_null()) return PlayerStats();
    return FromJson(doc, problem).value_or(PlayerStats());
}

void PlayerStats::Add(const Race& race) {
    Level& counts = levels[static_cast<std::size_t>(race.level)];
    counts.races = std::min(counts.races + 1, kMaxStatsCount);
    // Needs the race counted first: a first race won gives 1 of 1, while in the other order the
    // cap would hold wins at 0. The cap also keeps wins within races once races stop at their
    // limit.
    if (race.won) counts.wins = std::min(counts.wins + 1, counts.races);
    bestStreak = std::max(bestStreak, std::min(race.bestStreak, kMaxStatsCount));
    // A tie keeps the older word, and a word over the length limit is passed over, since FromJson
    // would refuse the file that held it.
    if (race.longestWord.size() > longestWord.size() && race.longestWord.size() <= kMaxStatsWordLength)
        longestWord = race.longestWord;
    if (race.dailyResult) dailiesPlayed = std::min(dailiesPlayed + 1, kMaxStatsCount);
}

PlayerStats PlayerStats::Record(const Race& race) {
    PlayerStats now = Load();
    now.Add(race);
    Engine::PersistentData::WriteFileAtomically(FILE_NAME, now.Serialize());
    return now;
}
