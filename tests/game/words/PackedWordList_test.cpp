/*
 * Checks unpacking of a word list in which each entry is a decimal count of letters kept from the
 * word before, followed by the letters to add. One table pairs packed bodies with the plain text
 * they give, another pairs faulty bodies with the exact error. Both put the header in front
 * through Packed, so rows hold just the entries. The last test covers how a packed list is told
 * from a plain one.
 */
#include "game/words/PackedWordList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Packed(const std::string& body) {
    return std::string(PackedWordList::HEADER) + body;
}

TEST(PackedWordListTest, UnpacksToThePlainListInOrderWithRepeats) {
    struct Case {
        const char* name;
        std::string body;
        std::string plain;
    };
    // In "0cat3ch0dog\n" the 0 keeps nothing and gives cat, the 3 keeps cat and adds ch, and the
    // next 0 starts afresh with dog. An entry may add no letters as long as it keeps some, so
    // "0cat3" repeats cat.
    const std::vector<Case> cases = {
        {"prefixes shared and not", "0cat3ch0dog\n", "cat\ncatch\ndog\n"},
        {"a repeat keeps the whole word", "0cat3", "cat\ncat\n"},
        {"a word cut back to a prefix, then another", "0catch3\n0dog\n", "catch\ncat\ndog\n"},
        {"no line end after the last word", "0ab2c", "ab\nabc\n"},
        {"a count of two digits", "0abcdefghijkl12m", "abcdefghijkl\nabcdefghijklm\n"},
        {"case kept as written", "0Cat1AT", "Cat\nCAT\n"},
        {"no entry at all", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so the comparison also shows that Unpack replaces the old content and
        // doesn't append to it.
        std::string words = "left over";
        std::string error;
        ASSERT_TRUE(PackedWordList::Unpack(Packed(c.body), words, error)) << error;
        EXPECT_EQ(words, c.plain);
    }
}

TEST(PackedWordListTest, AFaultNamesTheEntryAndByteAndLeavesNoWords) {
    struct Case {
        const char* name;
        std::string body;
        int entry;
        std::size_t byte; // within the body
        const char* what;
    };
    // The count in the last row has the value 3, which would fit after cat, so it is the number of
    // digits that gets it refused.
    const std::vector<Case> cases = {
        {"the first word keeps letters", "2ab", 1, 0, "keeps 2 letters of the word before, which has 0"},
        {"more kept than the word before has", "0cat4s", 2, 4,
         "keeps 4 letters of the word before, which has 3"},
        {"letters with no count", "cat", 1, 0,
         "expected the number of letters kept from the word before, found 'c'"},
        {"a space between entries", "0cat 3s", 1, 4, "a word's letters are followed by ' '"},
        {"a carriage return", "0cat\r\n", 1, 4, "a word's letters are followed by byte 0x0d"},
        {"a blank last line", "0cat\n\n", 2, 5,
         "expected the number of letters kept from the word before, found byte 0x0a"},
        {"an empty word", "0cat0", 2, 4, "the word is empty"},
        {"a count of ten digits", "0cat0000000003s", 2, 4,
         "the number of letters kept has more than 9 digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string words;
        std::string error;
        EXPECT_FALSE(PackedWordList::Unpack(Packed(c.body), words, error));
        // Entries count from 1, while the byte is an offset into the whole text, so the header's
        // length is added. In "0cat4s" the second count sits at body offset 4, after the four
        // bytes of "0cat".
        EXPECT_EQ(error, "entry " + std::to_string(c.entry) + " (byte " +
                             std::to_string(PackedWordList::HEADER.size() + c.byte) + "): " + c.what);
        EXPECT_EQ(words, "");
    }
}

TEST(PackedWordListTest, OnlyTheHeaderLineMarksAPackedList) {
    EXPECT_TRUE(PackedWordList::IsPacked(Packed("0cat")));
    EXPECT_FALSE(PackedWordList::IsPacked("cat\ncatch\n"));
    EXPECT_FALSE(PackedWordList::IsPacked("#packed-words 2\n0cat"));
    std::string words, error;
    EXPECT_FALSE(PackedWordList::Unpack("cat\n", words, error));
    EXPECT_EQ(error, "it does not start with the line \"#packed-words 1\"");
}

} // namespace
