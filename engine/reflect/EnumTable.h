#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Names of an enumeration's values, for scene files. Next to the enumeration, in its namespace:
//
//   inline const Engine::EnumTable<LoopMode>& ReflectEnum(LoopMode) {
//       static const Engine::EnumTable<LoopMode> table{{"Once", LoopMode::Once}, ...};
//       return table;
//   }
//
// Scene files may give the name or the number.
template <typename E>
class EnumTable {
public:
    EnumTable(std::initializer_list<std::pair<std::string_view, E>> entries) : _entries(entries) {}

    const E* Find(std::string_view name) const {
        for (const auto& [n, v] : _entries) {
            if (n == name) return &v;
        }
        return nullptr;
    }
    bool Contains(E value) const {
        for (const auto& entry : _entries) {
            if (entry.second == value) return true;
        }
        return false;
    }
    std::string_view NameOf(E value) const {
        for (const auto& [n, v] : _entries) {
            if (v == value) return n;
        }
        return {};
    }
    std::string Names() const {
        std::string out;
        for (const auto& entry : _entries) {
            if (!out.empty()) out += ", ";
            out += entry.first;
        }
        return out;
    }

private:
    std::vector<std::pair<std::string_view, E>> _entries;
};

} // namespace Engine
