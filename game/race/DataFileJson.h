#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Reads a JSON file of the data folder that the game keeps for the player. A missing file reads
// as null. A damaged one (not JSON, or refused by `check`, which says what is wrong) is set
// aside as "<name>.bad" with one warning naming it and what is wrong, the fresh file is started
// in its place, and it reads as null: the player's play goes on.
class DataFileJson {
public:
    // A plain function, not a std::function: the callers' checks capture nothing, and each
    // std::function type costs the browser download its own copy of the machinery.
    using Check = bool (*)(const nlohmann::json& doc, std::string& problem);

    static nlohmann::json Read(const std::string& fileName, const Check& check,
                               const std::string& freshContents);
};
