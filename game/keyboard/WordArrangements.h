#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

// The words a wheel can spell, as letter sequences: every distinct arrangement of `minLength` or
// more of its letters, each letter used at most once. Looking these up in a dictionary finds the
// same words as reading the dictionary's lists and keeping the spellable ones, far faster for a
// short wheel (four letters: 48 arrangements of three or four letters). Nothing allocates.
class WordArrangements {
public:
    // The most letters handled; ArrangementCount says "too many" beyond it.
    static constexpr int MAX_LETTERS = 12;

    // How many arrangements of minLength..letters letters there are when all letters differ (an
    // upper bound with repeats); SIZE_MAX past MAX_LETTERS.
    static std::size_t Count(int letters, int minLength) {
        if (letters > MAX_LETTERS) return std::numeric_limits<std::size_t>::max();
        std::size_t total = 0, arrangements = 1;
        for (int length = 1; length <= letters; ++length) {
            arrangements *= static_cast<std::size_t>(letters - length + 1);
            if (length >= std::max(minLength, 1)) total += arrangements;
        }
        return total;
    }

    // Calls visit(std::string_view) once per distinct arrangement of minLength or more letters:
    // letters that repeat are taken in order, so "toot" gives "tot" once, not four times. Wheels
    // of more than MAX_LETTERS letters visit nothing.
    template <typename Visit>
    static void ForEach(const std::vector<char>& letters, int minLength, Visit&& visit) {
        const int n = static_cast<int>(letters.size());
        if (n > MAX_LETTERS) return;
        Walk<Visit> walk{visit, minLength, n};
        std::copy(letters.begin(), letters.end(), walk.sorted.begin());
        std::sort(walk.sorted.begin(), walk.sorted.begin() + n);
        walk.Extend(0);
    }

private:
    template <typename Visit>
    struct Walk {
        Visit& visit;
        int minLength;
        int n;
        std::array<char, MAX_LETTERS> sorted{};
        std::array<char, MAX_LETTERS> word{};
        std::array<bool, MAX_LETTERS> used{};

        void Extend(int length) {
            if (length >= minLength && length > 0)
                visit(std::string_view(word.data(), static_cast<std::size_t>(length)));
            if (length == n) return;
            for (int i = 0; i < n; ++i) {
                const auto u = static_cast<std::size_t>(i);
                if (used[u]) continue;
                // Of equal letters, only the first unused one starts a branch.
                if (i > 0 && sorted[u] == sorted[u - 1] && !used[u - 1]) continue;
                used[u] = true;
                word[static_cast<std::size_t>(length)] = sorted[u];
                Extend(length + 1);
                used[u] = false;
            }
        }
    };
};
