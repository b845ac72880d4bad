#pragma once

#include <initializer_list>
#include <optional>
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

// The values are kept once, as the numbers the shared reader wants, so that each enumeration adds
// no table type of its own, only the loop that fills this one.
template <typename E>
class EnumTable : public EnumNumbers {
public:
    EnumTable(std::initializer_list<std::pair<std::string_view, E>> entries) {
        _numbered.reserve(entries.size());
        for (const auto& [n, v] : entries)
            _numbered.emplace_back(n, static_cast<long long>(v));
    }

    std::optional<E> Find(std::string_view name) const {
        for (const auto& [n, v] : _numbered) {
            if (n == name) return static_cast<E>(v);
        }
        return std::nullopt;
    }
    bool Contains(E value) const {
        for (const auto& entry : _numbered) {
            if (entry.second == static_cast<long long>(value)) return true;
        }
        return false;
    }
    std::string_view NameOf(E value) const {
        for (const auto& [n, v] : _numbered) {
            if (v == static_cast<long long>(value)) return n;
        }
        return {};
    }
};

} // namespace Engine
