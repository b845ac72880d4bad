#include "game/words/Dictionary.h"
#include "game/words/PackedWordList.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Random.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using Engine::LogLevel;

namespace {

class DictionaryTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameTypes(); }

    // A dictionary on an object named "Words" that reads `text` from a file named "test.txt",
    // woken by loading its scene. A loaded asset is kept, so each text gets a folder of its own.
    Dictionary& Load(const std::string& text, int maxWordsLength = 8) {
        const std::string path = "words/" + std::to_string(++_files) + "/test.txt";
        Engine::AssetDatabase::AddVirtualFile(path, text);
        h.LoadSceneText(R"({"objects": [{"name": "Words", "components": [{"type": "Dictionary",
            "_words": {"asset": ")" +
                        path + R"("}, "_maxWordsLength": )" + std::to_string(maxWordsLength) + "}]}]}");
        return *Engine::Object::FindObjectOfType<Dictionary>();
    }

    static std::vector<std::string> Strings(const Dictionary& d) {
        return {d.Words().begin(), d.Words().end()};
    }

    // The three collections describe the same words: the set their distinct strings, the buckets
    // the list regrouped by length in file order, no empty bucket, nothing outside the lengths.
    static void ExpectConsistent(const Dictionary& d, int maxWordsLength) {
        std::set<std::string> distinct(d.Words().begin(), d.Words().end());
        EXPECT_EQ(d.DistinctCount(), distinct.size());
        std::map<int, std::vector<std::string>> grouped;
        for (std::string_view w : d.Words()) {
            EXPECT_GE(static_cast<int>(w.size()), Dictionary::MIN_WORD_LENGTH);
            EXPECT_LE(static_cast<int>(w.size()), maxWordsLength);
            EXPECT_TRUE(d.Contains(w)) << w;
            grouped[static_cast<int>(w.size())].emplace_back(w);
        }
        for (int n = -1; n <= maxWordsLength + 2; ++n) {
            const auto bucket = d.WordsOfSize(n);
            EXPECT_EQ(std::vector<std::string>(bucket.begin(), bucket.end()), grouped[n]) << "size " << n;
        }
    }

    Engine::Harness h;
    int _files = 0;
};

TEST_F(DictionaryTest, ParsesRunsOfAsciiLettersBetweenAnyOtherBytes) {
    struct Case {
        const char* name;
        std::string text;
        int maxWordsLength;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {"CRLF line ends", "Apple\r\nbanana\r\n", 8, {"Apple", "banana"}},
        {"apostrophe ends a run, the tail is too short", "don't\n", 8, {"don"}},
        {"each byte of a UTF-8 letter ends a run", "na\xC3\xAFve\n", 8, {"na", "ve"}},
        {"one and nine letters skipped whole, two and eight taken",
         "a\nab\nabcdefgh\nabcdefghi\n",
         8,
         {"ab", "abcdefgh"}},
        {"a shorter maximum", "abc\nabcd\n", 3, {"abc"}},
        {"repeats stay in the list", "cat\ndog\ncat\n", 8, {"cat", "dog", "cat"}},
        {"last word without a line end", "cat\ndog", 8, {"cat", "dog"}},
        {"runs of mixed separators yield nothing extra",
         "\n\n  cat,,dog--3fox\t\r\n\r\n",
         8,
         {"cat", "dog", "fox"}},
        {"case is kept", "Cat cat CAT", 8, {"Cat", "cat", "CAT"}},
        {"long words under a larger maximum",
         "abcdefghijklmnopq abcdefghijklmnopq abcdefghijklmnopr",
         20,
         {"abcdefghijklmnopq", "abcdefghijklmnopq", "abcdefghijklmnopr"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary& d = Load(c.text, c.maxWordsLength);
        EXPECT_EQ(Strings(d), c.words);
        ExpectConsistent(d, c.maxWordsLength);
        EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();
    }
}

TEST_F(DictionaryTest, OnlyTheFiftyTwoAsciiLettersJoinARun) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        Dictionary& d = Load(std::string("ab") + c + "cd");
        const std::vector<std::string> expected = letter
                                                      ? std::vector<std::string>{std::string("ab") + c + "cd"}
                                                      : std::vector<std::string>{"ab", "cd"};
        EXPECT_EQ(Strings(d), expected) << "byte " << b;
    }
}

TEST_F(DictionaryTest, ContainsIsExactAndNeverAllocates) {
    Dictionary& d = Load("Apple\r\nbanana\r\ncat\n");
    const std::string missLong = "a string well past the small-string buffer";
    Engine::AllocationCounter::Scope scope;
    EXPECT_TRUE(d.Contains("Apple"));
    EXPECT_TRUE(d.Contains("banana"));
    EXPECT_FALSE(d.Contains("apple"));
    EXPECT_FALSE(d.Contains("Cat"));
    EXPECT_FALSE(d.Contains("ca"));
    EXPECT_FALSE(d.Contains("cats"));
    EXPECT_FALSE(d.Contains(""));
    EXPECT_FALSE(d.Contains(missLong));
    EXPECT_EQ(scope.Allocations(), 0u);
}

// Long lookups against short words stored last: many share a tag with one of them, and the
// comparison must stay inside the stored letters (the sanitizer build sees any read past them).
TEST_F(DictionaryTest, LongLookupsNeverReadPastTheStoredLetters) {
    Dictionary& d = Load("abcdefghijklmnopqrstuvwxyzabcd cat dog bird", 40);
    std::mt19937 random(5);
    for (int i = 0; i < 4000; ++i) {
        std::string query(30 + random() % 11, 'a');
        for (char& c : query)
            c = static_cast<char>('a' + random() % 26);
        EXPECT_FALSE(d.Contains(query)) << query;
    }
    EXPECT_TRUE(d.Contains("abcdefghijklmnopqrstuvwxyzabcd"));
    EXPECT_FALSE(d.Contains("abcdefghijklmnopqrstuvwxyzabc"));
}

// Lists small and large enough to be looked up by each of the set's two ways, against std::set: every
// word, every word with one letter changed or one dropped, and every word followed by '\0's, which
// pack to the same bits as the word itself and must still miss.
TEST_F(DictionaryTest, ContainsAgreesWithAPlainSetForSmallAndLargeLists) {
    std::mt19937 random(11);
    for (const std::size_t count : {1000u, 6000u}) {
        SCOPED_TRACE(count);
        std::set<std::string> words;
        std::string text;
        while (words.size() < count) {
            std::string w(2 + random() % 11, ' ');
            for (char& c : w)
                c = static_cast<char>((random() % 4 ? 'a' : 'A') + random() % 26);
            if (words.insert(w).second) text += w + "\n";
        }
        const Dictionary& d = Load(text, 12);
        EXPECT_EQ(d.DistinctCount(), count);
        for (const std::string& w : words) {
            ASSERT_TRUE(d.Contains(w)) << w;
            std::string changed = w;
            changed[random() % w.size()] = static_cast<char>('a' + random() % 26);
            EXPECT_EQ(d.Contains(changed), words.count(changed) == 1) << changed;
            const std::string shorter = w.substr(0, w.size() - 1);
            EXPECT_EQ(d.Contains(shorter), words.count(shorter) == 1) << shorter;
            EXPECT_FALSE(d.Contains(w + '\0')) << w;
            EXPECT_FALSE(d.Contains(w + std::string(2, '\0'))) << w;
        }
    }
}

// Space-separated two-letter words are far denser than the lines the sizes are guessed from, so
// the set and the list grow several times while the text is read.
TEST_F(DictionaryTest, EveryWordIsFoundAfterTheSetOutgrowsItsFirstGuess) {
    std::string text;
    std::vector<std::string> words;
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b) {
            words.push_back(std::string{a, b});
            text += words.back() + ' ';
        }
    text += text; // every word again, once the set is full
    Dictionary& d = Load(text);
    EXPECT_EQ(d.Words().size(), 2 * words.size());
    EXPECT_EQ(d.DistinctCount(), words.size());
    for (const std::string& w : words) {
        EXPECT_TRUE(d.Contains(w)) << w;
        EXPECT_FALSE(d.Contains(std::string{w[1], w[0]})) << w;
    }
    ExpectConsistent(d, 8);
}

// A list without repeats keeps no offset per word; one with repeats lists its words from the first
// repeat on. Either way every word is reached at its place in file order, however it is walked:
// the first repeat falls before, on and after the boundaries of the stored marks, or never.
TEST_F(DictionaryTest, TheFileOrderHoldsWhereverTheFirstRepeatFalls) {
    constexpr int DISTINCT = 300;
    for (const int repeatAt : {-1, 1, 63, 64, 65, 128, 200, DISTINCT}) {
        SCOPED_TRACE("first repeat at " + std::to_string(repeatAt));
        std::vector<std::string> expected;
        for (int i = 0; i < DISTINCT; ++i) {
            if (i == repeatAt) expected.push_back(expected[static_cast<std::size_t>(i / 2)]);
            std::string w;
            for (int v = i, n = 2 + i % 11; n; --n, v /= 26)
                w += static_cast<char>('a' + v % 26);
            expected.push_back(w);
        }
        std::string text;
        for (const std::string& w : expected)
            text += w + "\n";
        Dictionary& d = Load(text, 12);
        const auto words = d.Words();
        ASSERT_EQ(words.size(), expected.size());
        EXPECT_EQ(d.DistinctCount(), static_cast<std::size_t>(DISTINCT));
        EXPECT_EQ(std::vector<std::string>(words.begin(), words.end()), expected);
        std::vector<std::string> backwards;
        for (auto it = words.end(); it != words.begin();)
            backwards.emplace_back(*--it);
        EXPECT_EQ(std::vector<std::string>(backwards.rbegin(), backwards.rend()), expected);
        for (const std::size_t i : {std::size_t{0}, std::size_t{63}, std::size_t{64}, std::size_t{65},
                                    std::size_t{257}, expected.size() - 1}) {
            EXPECT_EQ(words[i], expected[i]) << "index " << i;
            EXPECT_EQ(*(words.begin() + static_cast<std::ptrdiff_t>(i)), expected[i]) << "index " << i;
            EXPECT_EQ(*(words.end() - static_cast<std::ptrdiff_t>(expected.size() - i)), expected[i])
                << "index " << i;
            EXPECT_EQ(words.begin()[static_cast<std::ptrdiff_t>(i)], expected[i]) << "index " << i;
        }
        EXPECT_EQ(words.end() - words.begin(), static_cast<std::ptrdiff_t>(expected.size()));
        ExpectConsistent(d, 12);
    }
}

// Past 16 MB of letters the offsets take 28 bits, in the table and in the buckets alike.
TEST_F(DictionaryTest, AListPastSixteenMegabytesOfLettersIsWholeAndInOrder) {
    constexpr std::uint64_t SPELLINGS = 308915776; // 26^6
    constexpr std::size_t COUNT = 2600000;         // 18.2 MB of 6-letter lines
    const auto spell = [](std::uint64_t i) {
        std::string w(6, 'a');
        for (std::uint64_t v = i * 2654435761u % SPELLINGS, k = 0; k < 6; ++k, v /= 26)
            w[k] = static_cast<char>('a' + v % 26);
        return w;
    };
    std::string text;
    text.reserve(7 * COUNT + 8);
    for (std::size_t i = 0; i < COUNT; ++i)
        text += spell(i) + '\n';
    text += "abc";
    Dictionary& d = Load(text);
    ASSERT_EQ(d.DistinctCount(), COUNT + 1);
    const auto six = d.WordsOfSize(6);
    ASSERT_EQ(six.size(), COUNT);
    ASSERT_EQ(d.WordsOfSize(3).size(), 1u);
    EXPECT_EQ(d.WordsOfSize(3)[0], "abc");
    EXPECT_EQ(d.Words()[COUNT], "abc");
    std::size_t missing = 0, misplaced = 0, false_hits = 0;
    for (std::size_t i = 0; i < COUNT; ++i) {
        const std::string w = spell(i);
        missing += !d.Contains(w);
        misplaced += six[i] != w;
        false_hits += d.Contains(spell(i + COUNT)); // never listed
    }
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(misplaced, 0u);
    EXPECT_EQ(false_hits, 0u);
    for (const std::size_t i : {std::size_t{0}, std::size_t{1} << 20, COUNT - 1})
        EXPECT_EQ(d.Words()[i], spell(i)) << "index " << i;
}

// Each width of the letter offsets (24, 28 and 32 bits, so 15, 14 or 12 slots a table group), in
// the table and in the buckets alike, the bounds lowered so that a small list takes the wider
// ones, over lists of each shape. Two 28-bit bucket offsets share a byte, along one bucket and
// across the boundary of two, which the sort fills at different times. The lists are past the
// size whose short words are looked up outside the table, so every lookup goes through it. (The
// table's shared bytes hold offset bits from 16 MB up: the list past 16 MB above has them.)
TEST_F(DictionaryTest, EveryOffsetWidthKeepsEveryShapeOfList) {
    struct Bounds {
        std::size_t below24, below28;
        Bounds(std::size_t b24, std::size_t b28)
            : below24(WordSet::below24Bits), below28(WordSet::below28Bits) {
            WordSet::below24Bits = b24;
            WordSet::below28Bits = b28;
        }
        ~Bounds() {
            WordSet::below24Bits = below24;
            WordSet::below28Bits = below28;
        }
    };
    constexpr int COUNT = 6000;
    // Word i spelled from i, so that every word differs; `length` 0 mixes lengths of 2 to 12.
    const auto spell = [](int i, int length) {
        std::string w;
        for (int v = i * 7919, n = length ? length : 2 + i % 11; n; --n, v /= 26)
            w += static_cast<char>('a' + v % 26);
        return w;
    };
    struct Shape {
        const char* name;
        std::vector<std::string> words; // in file order
        std::string separator;
    };
    std::vector<Shape> shapes(4);
    shapes[0].name = "distinct words of mixed lengths";
    shapes[1].name = "repeats from the middle on";
    shapes[2].name = "one length only";
    shapes[3].name = "CRLF line ends and empty lines";
    for (int i = 0; i < COUNT; ++i) {
        shapes[0].words.push_back(spell(i, 0));
        shapes[1].words.push_back(spell(i, 0));
        if (i >= COUNT / 2) shapes[1].words.push_back(spell(i - COUNT / 2, 0));
        shapes[2].words.push_back(spell(i, 5));
        shapes[3].words.push_back(spell(i, 0));
    }
    shapes[0].separator = shapes[1].separator = shapes[2].separator = "\n";
    shapes[3].separator = "\r\n\r\n";
    for (const auto& [b24, b28, width] : {std::tuple{WordSet::below24Bits, WordSet::below28Bits, "24 bits"},
                                          std::tuple{std::size_t{0}, WordSet::below28Bits, "28 bits"},
                                          std::tuple{std::size_t{0}, std::size_t{0}, "32 bits"}}) {
        const Bounds bounds(b24, b28);
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(width) + ", " + shape.name);
            std::string text;
            for (const std::string& w : shape.words)
                text += w + shape.separator;
            const Dictionary& d = Load(text, 12);
            EXPECT_EQ(Strings(d), shape.words);
            const std::set<std::string> distinct(shape.words.begin(), shape.words.end());
            EXPECT_EQ(d.DistinctCount(), distinct.size());
            ExpectConsistent(d, 12);
            std::size_t falseHits = 0;
            for (int i = COUNT; i < 2 * COUNT; ++i)
                falseHits += d.Contains(spell(i, 0)) != (distinct.count(spell(i, 0)) == 1);
            EXPECT_EQ(falseHits, 0u);
        }
    }
}

TEST_F(DictionaryTest, AMissingOrWordlessListLogsAnErrorAndLeavesItEmpty) {
    struct Case {
        const char* name;
        const char* scene;
        std::string text;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"no list set", R"({"objects": [{"name": "Words", "components": [{"type": "Dictionary"}]}]})", "",
         "Dictionary \"Words\": no word list is set (_words); it stays empty."},
        {"empty file", nullptr, "",
         "Dictionary \"Words\": the word list \"test.txt\" is empty; it stays empty."},
        {"no run of a taken length", nullptr, "a 1 b\nabcdefghij",
         "Dictionary \"Words\": the word list \"test.txt\" holds no word of 2 to 8 letters; it stays empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.log().Clear();
        Dictionary* d;
        if (c.scene) {
            h.LoadSceneText(c.scene);
            d = Engine::Object::FindObjectOfType<Dictionary>();
        } else {
            d = &Load(c.text);
        }
        EXPECT_EQ(h.log().Count(LogLevel::Error, c.error), 1) << h.log().Dump();
        EXPECT_TRUE(d->Words().empty());
        EXPECT_FALSE(d->Contains("cat"));
        EXPECT_EQ(d->GetRandomWord(4), "");
        EXPECT_EQ(d->GetRandomWord(), "");
        EXPECT_EQ(h.log().Count(LogLevel::Warning, "No words of size 4 in dictionary."), 1);
        EXPECT_EQ(h.log().Count(LogLevel::Warning, "No words in dictionary."), 1);
        h.Step(); // frames run on an empty dictionary
    }
}

TEST_F(DictionaryTest, AFrontCodedListReadsAsThePlainListItCodes) {
    // Repeats, a word cut back to a prefix, one too long to take and mixed case: the coded list
    // must give the very words, order and buckets of its plain text.
    const std::string plain = "cat\ncatch\ncat\ndog\nabcdefghij\nab\nAb\ndog\n";
    const std::string packed = std::string(PackedWordList::HEADER) + "0cat3ch3\n0dog0abcdefghij2\n0Ab0dog\n";
    for (const int longest : {4, 8, 10}) {
        SCOPED_TRACE(longest);
        // Each load replaces the scene, and the dictionary before with it.
        const Dictionary& fromPlain = Load(plain, longest);
        const std::vector<std::string> expected = Strings(fromPlain);
        const std::size_t distinct = fromPlain.DistinctCount();
        const Dictionary& fromPacked = Load(packed, longest);
        EXPECT_EQ(Strings(fromPacked), expected);
        EXPECT_EQ(fromPacked.DistinctCount(), distinct);
        ExpectConsistent(fromPacked, longest);
    }
}

TEST_F(DictionaryTest, ADamagedFrontCodedListLogsWhereAndLeavesItEmpty) {
    h.log().Clear();
    const Dictionary& d = Load(std::string(PackedWordList::HEADER) + "0cat4s");
    EXPECT_EQ(h.log().Count(LogLevel::Error,
                            "Dictionary \"Words\": the packed word list \"test.txt\" is damaged at entry 2 "
                            "(byte 20): keeps 4 letters of the word before, which has 3; it stays empty."),
              1)
        << h.log().Dump();
    EXPECT_TRUE(d.Words().empty());
    EXPECT_FALSE(d.Contains("cat"));
}

// A long list waits for the first question, or else for the frames after the one its dictionary
// started in, one list a frame in the scene's order; whichever comes first reads it, once. A short
// one is read as it wakes.
TEST_F(DictionaryTest, ALongListIsReadAtItsFirstQuestionOrAFrameAfterItStarted) {
    std::string longList;
    while (longList.size() < Dictionary::READ_AT_WAKE_BYTES)
        longList += "cat\n";
    Engine::AssetDatabase::AddVirtualFile("words/turns/a.txt", longList + "dog\n");
    Engine::AssetDatabase::AddVirtualFile("words/turns/b.txt", longList + "lion\n");
    Engine::AssetDatabase::AddVirtualFile("words/turns/s.txt", "owl\n");
    const std::string scene = R"({"objects": [
        {"name": "A", "components": [{"type": "Dictionary", "_words": {"asset": "words/turns/a.txt"}}]},
        {"name": "B", "components": [{"type": "Dictionary", "_words": {"asset": "words/turns/b.txt"}}]},
        {"name": "S", "components": [{"type": "Dictionary", "_words": {"asset": "words/turns/s.txt"}}]}]})";
    struct Case {
        const char* name;
        bool askB;             // B is asked a question before the first frame
        const char* readAfter; // which are read after the load and after each of three frames
    };
    const Case cases[] = {
        {"by the frames alone", false, "--S, --S, A-S, ABS"},
        {"B asked at once", true, "-BS, -BS, ABS, ABS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.LoadSceneText(scene);
        std::map<std::string, Dictionary*> named;
        for (Dictionary* d : Engine::Object::FindObjectsOfType<Dictionary>())
            named[d->name()] = d;
        ASSERT_EQ(named.size(), 3u);
        const auto read = [&] {
            std::string letters;
            for (const auto& [name, d] : named)
                letters += d->IsRead() ? name : "-";
            return letters;
        };
        if (c.askB) {
            EXPECT_TRUE(named["B"]->Contains("lion"));
        }
        std::string seen = read();
        for (int frame = 0; frame < 3; ++frame) {
            h.Step();
            seen += ", " + read();
        }
        EXPECT_EQ(seen, c.readAfter);
        EXPECT_TRUE(named["A"]->Contains("dog"));
        EXPECT_FALSE(named["A"]->Contains("lion"));
        EXPECT_EQ(named["B"]->DistinctCount(), 2u);
        EXPECT_TRUE(named["S"]->Contains("owl"));
        EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();
    }
}

// A long list without a word says so when it is read, not as it wakes, and once.
TEST_F(DictionaryTest, ALongWordlessListLogsItsErrorWhenRead) {
    for (const bool byFrames : {false, true}) {
        SCOPED_TRACE(byFrames ? "read by the frames" : "read by a question");
        h.log().Clear();
        Dictionary& d = Load(std::string(Dictionary::READ_AT_WAKE_BYTES, '7'));
        const char* error = "Dictionary \"Words\": the word list \"test.txt\" holds no word of 2 to 8 "
                            "letters; it stays empty.";
        EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();
        if (byFrames) h.Step(2);
        EXPECT_FALSE(d.Contains("cat"));
        EXPECT_TRUE(d.Words().empty());
        h.Step(2);
        EXPECT_EQ(h.log().Count(LogLevel::Error, error), 1) << h.log().Dump();
        EXPECT_EQ(h.log().Count(LogLevel::Error), 1) << h.log().Dump();
    }
}

TEST_F(DictionaryTest, GetRandomWordOfALengthWithoutWordsWarnsAndReturnsEmpty) {
    Dictionary& d = Load("cat\ndog\nlion\ntigers\n");
    for (int size : {5, 0, 1, -1, 9, 1000}) {
        h.log().Clear();
        EXPECT_EQ(d.GetRandomWord(size), "") << size;
        EXPECT_EQ(
            h.log().Count(LogLevel::Warning, "No words of size " + std::to_string(size) + " in dictionary."),
            1)
            << h.log().Dump();
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(d.GetRandomWord(4), "lion");
}

TEST_F(DictionaryTest, DrawsUseOneUniformIndexOverTheEntriesRepeatsIncluded) {
    Dictionary& d = Load("cat\ndog\ncat\nbird\n");
    // The same seed gives the index Random::Range(0, count) gives: the bucket [cat, dog, cat] by
    // size, the whole list [cat, dog, cat, bird] without.
    const std::vector<std::string> bucket = {"cat", "dog", "cat"};
    const std::vector<std::string> all = {"cat", "dog", "cat", "bird"};
    for (std::uint32_t seed : {1u, 2u, 3u, 99u}) {
        h.SeedRandom(seed);
        std::vector<int> indices;
        for (int i = 0; i < 8; ++i)
            indices.push_back(Engine::Random::Range(0, 3));
        for (int i = 0; i < 8; ++i)
            indices.push_back(Engine::Random::Range(0, 4));
        h.SeedRandom(seed);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(d.GetRandomWord(3), bucket[indices[i]]);
        for (int i = 8; i < 16; ++i)
            EXPECT_EQ(d.GetRandomWord(), all[indices[i]]);
    }

    h.SeedRandom(2024);
    int cats = 0;
    for (int i = 0; i < 3000; ++i)
        cats += d.GetRandomWord(3) == "cat";
    EXPECT_NEAR(cats, 2000, 100); // listed twice, drawn twice as often as dog
}

TEST_F(DictionaryTest, KeyRLogsAFourLetterWordInTheFrameItWentDown) {
    Dictionary& d = Load("lion\n");
    h.Step();
    EXPECT_EQ(h.log().Count(LogLevel::Info), 0);
    h.KeyDown(Engine::KeyCode::R);
    h.Step();
    EXPECT_EQ(h.log().Count(LogLevel::Info, "lion"), 1) << h.log().Dump();
    h.Step(); // still held: no new entry
    EXPECT_EQ(h.log().Count(LogLevel::Info), 1);
    d.SetEnabled(false);
    h.KeyUp(Engine::KeyCode::R);
    h.KeyDown(Engine::KeyCode::R);
    h.Step();
    EXPECT_EQ(h.log().Count(LogLevel::Info), 1);

    Load("cat\n");
    h.log().Clear();
    h.KeyUp(Engine::KeyCode::R);
    h.Step();
    h.KeyDown(Engine::KeyCode::R);
    h.Step();
    EXPECT_EQ(h.log().Count(LogLevel::Warning, "No words of size 4 in dictionary."), 1) << h.log().Dump();
    EXPECT_EQ(h.log().Count(LogLevel::Info, ""), 1);
}

} // namespace
