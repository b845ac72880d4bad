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
// What reading a value from a file needs of any table: one reader for every enumeration, not
// one per enumeration (a copy per type cost the browser download 0.5 KB gzipped in all).
class EnumNumbers {
public:
    // Each value's name and number, in the table's order.
    const std::vector<std::pair<std::string_view, long long>>& Numbered() const { return _numbered; }
    std::string Names() const {
        std::string out;
        for (const auto& entry : _numbered) {
            if (!out.empty()) out += ", ";
            out += entry.first;
        }
        return out;
    }

protected:
    std::vector<std::pair<std::string_view, long long>> _numbered;
};

template <typename E>
class EnumTable : public EnumNumbers {
public:
    EnumTable(std::initializer_list<std::pair<std::string_view, E>> entries) : _entries(entries) {
        for (const auto& [n, v] : _entries)
            _numbered.emplace_back(n, static_cast<long long>(v));
    }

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

private:
    std::vector<std::pair<std::string_view, E>> _entries;
};

} // namespace Engine
