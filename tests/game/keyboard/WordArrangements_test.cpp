#include "game/keyboard/WordArrangements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Every distinct arrangement of minLength or more of the letters, the slow way.
std::set<std::string> Expected(std::string letters, int minLength) {
    std::set<std::string> all;
    std::sort(letters.begin(), letters.end());
    do {
        for (std::size_t length = static_cast<std::size_t>(minLength); length <= letters.size(); ++length)
            all.insert(letters.substr(0, length));
    } while (std::next_permutation(letters.begin(), letters.end()));
    return all;
}

} // namespace

// Repeated letters must not visit an arrangement twice (a word would count twice), and none may
// be missed; the count is an upper bound the wheel's choice of method relies on.
TEST(WordArrangements, VisitsEachDistinctArrangementOnce) {
    struct Case {
        std::string letters;
        int minLength;
    } cases[] = {{"stop", 3}, {"toot", 3}, {"aaaa", 3}, {"ab", 3}, {"abcde", 3}, {"aabbc", 2}, {"", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        std::map<std::string, int> visits;
        WordArrangements::ForEach(std::vector<char>(c.letters.begin(), c.letters.end()), c.minLength,
                                  [&](std::string_view word) { ++visits[std::string(word)]; });
        const std::set<std::string> expected =
            c.letters.empty() ? std::set<std::string>{} : Expected(c.letters, c.minLength);
        EXPECT_EQ(visits.size(), expected.size());
        for (const auto& [word, times] : visits) {
            EXPECT_EQ(times, 1) << word;
            EXPECT_TRUE(expected.count(word)) << word;
        }
        EXPECT_LE(visits.size(), WordArrangements::Count(static_cast<int>(c.letters.size()), c.minLength));
    }
    EXPECT_EQ(WordArrangements::Count(4, 3), 48u);
}
