/*
 * Turns the player's settings into JSON and back, and holds the one copy in force for the whole
 * process. Load reads the file through Parse and only returns the result; nothing takes effect
 * until Apply stores it and passes the values on to audio, haptics, difficulty and text. Change
 * does the same and then writes the file through Serialize.
 */
#include "game/settings/GameSettings.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonDocument.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/services/Haptics.h"
#include "engine/services/PersistentData.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

namespace {

GameSettings& Held() {
    // Built on the first call, so the defaults are there for whoever asks before any Apply.
    static GameSettings settings;
    return settings;
}

} // namespace

std::optional<GameSettings> GameSettings::Parse(std::string_view text, std::string& problem) {
    // Read as strictly as the scene files: a NUL with garbage after the object, or a key given
    // twice, is a damaged file, not the settings before it or the last of the two.
    nlohmann::json doc;
    try {
        doc = Engine::JsonDocument::Parse(text, FILE_NAME);
    } catch (const Engine::AssetError& e) {
        // "settings.json: malformed JSON: ...": the warning names the file already.
        const std::string what = e.what();
        // Cuts at the first ": " only, so any later colon in the parser's message stays in the
        // problem text.
        const std::size_t cut = what.find(": ");
        problem = "not JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2));
        return std::nullopt;
    }
    if (!doc.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    // Filled in apart from the settings in force: a bad value further down returns empty and
    // leaves no half-read mix behind.
    GameSettings settings;
    for (const auto& [key, member] :
         {std::pair{"sound", &GameSettings::sound}, std::pair{"haptics", &GameSettings::haptics},
          std::pair{"reducedMotion", &GameSettings::reducedMotion},
          std::pair{"howToPlaySeen", &GameSettings::howToPlaySeen}, std::pair{"ghost", &GameSettings::ghost},
          std::pair{"largeText", &GameSettings::largeText}}) {
        auto it = doc.find(key);
        if (it == doc.end()) continue;
        // Nothing is converted: 1, "true" and null are all refused, and one such value rejects the
        // whole file.
        if (!it->is_boolean()) {
            problem = std::string("\"") + key + "\" is not true or false";
            return std::nullopt;
        }
        settings.*member = it->get<bool>();
    }
    if (auto it = doc.find("difficulty"); it != doc.end()) {
        // The type is tested first because get_ref throws on a value that is not a string.
        const std::optional<Difficulty::Level> level =
            it->is_string() ? Difficulty::Parse(it->get_ref<const std::string&>()) : std::nullopt;
        if (!level) {
            problem = "\"difficulty\" is not easy, normal or hard";
            return std::nullopt;
        }
        settings.difficulty = *level;
    }
    return settings;
}

std::string GameSettings::Serialize() const {
    nlohmann::json doc;
    doc["sound"] = sound;
    doc["haptics"] = haptics;
    doc["reducedMotion"] = reducedMotion;
    // Written as the lower-case key rather than the enum's number, which is the form Parse reads
    // back.
    doc["difficulty"] = Difficulty::Key(difficulty);
    doc["howToPlaySeen"] = howToPlaySeen;
    doc["ghost"] = ghost;
    doc["largeText"] = largeText;
    return doc.dump(2) + "\n";
}

GameSettings GameSettings::Load() {
    const std::optional<std::string> text = Engine::PersistentData::ReadFile(FILE_NAME);
    // No text to read is no cause for a warning, unlike text that fails to parse.
    if (!text) return GameSettings();
    std::string problem;
    std::optional<GameSettings> settings = Parse(*text, problem);
    if (!settings) {
        Engine::Debug::LogWarning(std::string(FILE_NAME) + " in the data folder is damaged (" + problem +
                                  "): the default settings are used until the next change");
        return GameSettings();
    }
    return *settings;
}

bool GameSettings::Save() const {
    return Engine::PersistentData::WriteFileAtomically(FILE_NAME, Serialize());
}

const GameSettings& GameSettings::Current() {
    return Held();
}

void GameSettings::Apply(const GameSettings& settings) {
    // Stored before the services are told, so Current() already gives the new values while they
    // react.
    Held() = settings;
    Engine::AudioListener::SetVolume(settings.sound ? 1.0f : 0.0f);
    Engine::Haptics::SetEnabled(settings.haptics);
    Difficulty::SetCurrent(settings.difficulty);
    Engine::Text::SetSizeScale(settings.largeText ? LARGE_TEXT_SCALE : 1.0f, LARGE_TEXT_LARGEST);
}

void GameSettings::Change(const GameSettings& settings) {
    // Applied first, so the choice holds for this run even when the file cannot be written.
    Apply(settings);
    settings.Save();
}

void GameSettings::Reset() {
    Apply(GameSettings());
}
