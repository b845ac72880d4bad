#pragma once

#include "lib/levels/LevelSection.h"
#include "lib/levels/LevelSectionList.h"
#include "lib/levels/LevelsTypes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <vector>

namespace LevelsKit {

// A section prefab "prefabs/sections/NAME.json" whose root is named NAME, of depth `depth`.
inline std::string Section(const std::string& name, float depth = 1.0f) {
    const std::string path = "prefabs/sections/" + name + ".json";
    Engine::AssetDatabase::AddVirtualFile(
        path, R"({ "objects": [ { "id": "root", "name": ")" + name +
                  R"(", "components": [ { "type": "LevelSection", "_size": [1, 1, )" + std::to_string(depth) +
                  "] } ] } ] }");
    return path;
}

// {"asset": ..., "component": "LevelSection"} for a section made by Section().
inline std::string SectionRef(const std::string& name, float depth = 1.0f) {
    return R"({"asset": ")" + Section(name, depth) + R"(", "component": "LevelSection"})";
}

// A level rule of fixed sections, by name.
inline std::string FixedRule(const std::vector<std::string>& names) {
    std::string rules;
    for (const auto& n : names)
        rules += (rules.empty() ? "" : ", ") + std::string(R"({"_section": )") + SectionRef(n) + "}";
    return R"({"_rules": [)" + rules + "]}";
}

// A sequential group "levels/NAME.json" of `count` levels; level i holds section NAME<i>.
inline std::string Group(const std::string& name, int count, const std::string& extra = "") {
    std::string levels;
    for (int i = 0; i < count; ++i)
        levels += (levels.empty() ? "" : ", ") + FixedRule({name + std::to_string(i)});
    const std::string path = "levels/" + name + ".json";
    Engine::AssetDatabase::AddVirtualFile(path, R"({"type": "SequentialLevelGroup", "_levels": [)" + levels +
                                                    "]" + (extra.empty() ? "" : ", " + extra) + "}");
    return path;
}

inline std::string AssetRef(const std::string& path) {
    return R"({"asset": ")" + path + R"("})";
}

// Names of the sections' scene objects, joined by spaces.
inline std::string Names(const Brindle::LevelManagement::LevelSectionList& list) {
    std::string out;
    for (const auto& s : list)
        out += (out.empty() ? "" : " ") + (s ? s->gameObject().name() : std::string("<empty>"));
    return out;
}
inline std::string Names(const std::vector<Brindle::LevelManagement::LevelSection*>& list) {
    std::string out;
    for (const auto* s : list)
        out += (out.empty() ? "" : " ") + s->gameObject().name();
    return out;
}

} // namespace LevelsKit
