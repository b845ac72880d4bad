/*
 * Reads a JSON file and hands it back only if it parses and passes the caller's check; otherwise
 * the caller gets null and a damaged file is replaced.
 */
#include "game/race/DataFileJson.h"

#include "engine/assets/JsonDocument.h"
#include "engine/core/Debug.h"
#include "engine/services/PersistentData.h"

nlohmann::json DataFileJson::Read(const std::string& fileName, const Check& check,
                                  const std::string& freshContents) {
    const std::optional<std::string> text = Engine::PersistentData::ReadFile(fileName);
    // A missing file is no damage: nothing is written and no warning is logged.
    if (!text) return nullptr;
    nlohmann::json doc = Engine::JsonDocument::ParseOrDiscard(*text);
    std::string problem;
    // Text that does not parse never reaches `check`, which can therefore count on a real JSON
    // value.
    if (doc.is_discarded())
        problem = "not JSON";
    else if (check(doc, problem))
        return doc;
    // The damaged bytes are kept whole beside it, so nothing the player had is lost for good.
    const std::string aside = fileName + ".bad";
    const bool kept = Engine::PersistentData::WriteFileAtomically(aside, *text);
    Engine::PersistentData::WriteFileAtomically(fileName, freshContents);
    Engine::Debug::LogWarning(fileName + " in the data folder is damaged (" + problem + "): " +
                              (kept ? "it is kept as " + aside + " and a" : "a") + " fresh one is started");
    return nullptr;
}
