#include "game/words/PackedWordList.h"

#include <cstdarg>
#include <cstdio>

namespace {

bool IsLetter(char c) {
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}

bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// A byte as a message shows it: printable ASCII quoted, anything else by its code.
std::string Shown(char c) {
    char text[16];
    if (c >= ' ' && c <= '~')
        std::snprintf(text, sizeof text, "'%c'", c);
    else
        std::snprintf(text, sizeof text, "byte 0x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
    return text;
}

// Every fault through one formatter: the messages cost the download a format string each.
[[gnu::format(printf, 5, 6)]] bool Fail(std::string& words, std::string& error, std::size_t entry,
                                        std::size_t at, const char* format, ...) {
    words.clear();
    char what[160];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(what, sizeof what, format, arguments);
    va_end(arguments);
    char where[64];
    std::snprintf(where, sizeof where, "entry %zu (byte %zu): ", entry, at);
    error = std::string(where) + what;
    return false;
}

} // namespace

bool PackedWordList::Unpack(std::string_view packed, std::string& words, std::string& error) {
    words.clear();
    if (!IsPacked(packed)) {
        error =
            "it does not start with the line \"" + std::string(HEADER.substr(0, HEADER.size() - 1)) + "\"";
        return false;
    }
    // A sorted list of short words unpacks to about two and a half times its coded size.
    words.reserve(packed.size() * 5 / 2);
    std::string word; // the word before, then this one
    std::size_t entry = 0;
    std::size_t at = HEADER.size();
    const std::size_t size = packed.size();
    while (at < size) {
        ++entry;
        const std::size_t start = at;
        if (!IsDigit(packed[at]))
            return Fail(words, error, entry, at,
                        "expected the number of letters kept from the word before, found %s",
                        Shown(packed[at]).c_str());
        // More digits than any word's length could need are a fault, not a number to overflow.
        std::size_t kept = 0;
        for (; at < size && IsDigit(packed[at]); ++at) {
            if (at - start >= 9)
                return Fail(words, error, entry, start, "the number of letters kept has more than 9 digits");
            kept = kept * 10 + static_cast<std::size_t>(packed[at] - '0');
        }
        if (kept > word.size())
            return Fail(words, error, entry, start, "keeps %zu letter%s of the word before, which has %zu",
                        kept, kept == 1 ? "" : "s", word.size());
        const std::size_t lettersStart = at;
        while (at < size && IsLetter(packed[at]))
            ++at;
        if (kept + (at - lettersStart) == 0) return Fail(words, error, entry, start, "the word is empty");
        word.resize(kept);
        word.append(packed.data() + lettersStart, at - lettersStart);
        words += word;
        words += '\n';
        // A line end may close an entry: the last one, and one with no letters of its own (a
        // repeat, or a word cut back to a prefix), whose count would run into the next.
        if (at < size && packed[at] == '\n')
            ++at;
        else if (at < size && !IsDigit(packed[at]))
            return Fail(words, error, entry, at, "a word's letters are followed by %s",
                        Shown(packed[at]).c_str());
    }
    return true;
}
