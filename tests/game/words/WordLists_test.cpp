// The shipped word lists: their format, and that every target deals letters the player can use.

#include "game/words/Dictionary.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/testing/Harness.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Lines of a list in its own format: lower-case ASCII, "\n" after every line, each word once.
std::vector<std::string> ReadList(const std::string& path, std::size_t minLength, std::size_t maxLength) {
    const std::string text = Engine::AssetDatabase::ReadFile(path);
    EXPECT_FALSE(text.empty()) << path;
    EXPECT_EQ(text.back(), '\n') << path;
    std::vector<std::string> words;
    std::set<std::string> seen;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string word = text.substr(start, end - start);
        bool ascii = word.size() >= minLength && word.size() <= maxLength;
        for (char c : word)
            ascii = ascii && c >= 'a' && c <= 'z';
        EXPECT_TRUE(ascii) << path << ": \"" << word << "\"";
        EXPECT_TRUE(seen.insert(word).second) << path << ": \"" << word << "\" twice";
        words.push_back(std::move(word));
    }
    return words;
}

// Distinct words of 3 or 4 letters spelled from the target's letters, each used at most as often
// as the target has it: every ordered pick of 3 or 4 of its 4 positions.
std::set<std::string> Formable(const std::string& target, const Dictionary& accepted) {
    std::set<std::string> found;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            for (int c = 0; c < 4; ++c) {
                if (a == b || b == c || a == c) continue;
                const std::string three{target[a], target[b], target[c]};
                if (accepted.Contains(three)) found.insert(three);
                const std::string four = three + target[6 - a - b - c];
                if (accepted.Contains(four)) found.insert(four);
            }
    return found;
}

TEST(WordLists, EveryTargetIsAcceptedAndAllowsAtLeastFourWords) {
    Engine::Harness h;
    RegisterGameTypes();
    const std::vector<std::string> checkWords = ReadList("words/check.txt", 2, 8);
    const std::vector<std::string> targets = ReadList("words/targets.txt", 4, 4);
    EXPECT_GT(checkWords.size(), 30000u);
    EXPECT_GT(targets.size(), 500u);

    h.LoadSceneText(R"({"objects": [
        {"name": "Check", "components": [{"type": "Dictionary", "_words": {"asset": "words/check.txt"}}]},
        {"name": "Targets", "components": [{"type": "Dictionary", "_words": {"asset": "words/targets.txt"}}]}]})");
    const auto dictionaries = Engine::Object::FindObjectsOfType<Dictionary>();
    ASSERT_EQ(dictionaries.size(), 2u);
    const Dictionary& check = *dictionaries[0];
    const Dictionary& pool = *dictionaries[1];
    ASSERT_EQ(check.name(), "Check");
    EXPECT_EQ(h.log().Count(Engine::LogLevel::Error), 0) << h.log().Dump();
    // The game reads exactly the lines of the files, nothing split or dropped.
    EXPECT_EQ(check.Words().size(), checkWords.size());
    EXPECT_EQ(pool.WordsOfSize(4).size(), targets.size());

    for (const std::string& target : targets) {
        EXPECT_TRUE(check.Contains(target)) << target;
        const std::set<std::string> formable = Formable(target, check);
        EXPECT_GE(formable.size(), 4u) << target;
    }
}

// The "N words" beside the wheel counts the common list: every word of it must be one the checker
// accepts, or the count would promise words that are refused.
TEST(WordLists, CommonWordsAreAcceptedAndFewerThanTheCheckingList) {
    Engine::Harness h;
    RegisterGameTypes();
    const std::vector<std::string> common = ReadList("words/common.txt", 3, 4);
    h.LoadSceneText(R"({"objects": [
        {"name": "Check", "components": [{"type": "Dictionary", "_words": {"asset": "words/check.txt"}}]}]})");
    const Dictionary& check = *Engine::Object::FindObjectsOfType<Dictionary>().at(0);
    EXPECT_GT(common.size(), 1000u);
    EXPECT_LT(common.size(), check.WordsOfSize(3).size() + check.WordsOfSize(4).size());
    for (const std::string& word : common)
        EXPECT_TRUE(check.Contains(word)) << word;
}

} // namespace
