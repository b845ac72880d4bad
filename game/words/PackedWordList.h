#pragma once

#include <string>
#include <string_view>

// A word list front-coded: after the header line, each word is the number of letters it keeps
// from the start of the word before, then the letters that follow them ("3ch" after "cat" is
// "catch"), and a line end where the next count would otherwise run into this one. The browser's package
// ships its lists so (tools/package_web_assets.py): a sorted list shares most of each word with the one
// before, and the coded form gzips to about half of the plain one. Unpacked, it is the plain list again, one
// word a line, in the same order with the same repeats, so the dictionary reads either form the same way.
class PackedWordList {
public:
    static constexpr std::string_view HEADER = "#packed-words 1\n";

    static bool IsPacked(std::string_view bytes) { return bytes.substr(0, HEADER.size()) == HEADER; }

    // Writes the plain list into `words` (each word followed by '\n'). On a fault returns false
    // with `error` naming it and where it is, and leaves `words` empty: a list cut short would
    // silently refuse every word past the fault.
    static bool Unpack(std::string_view packed, std::string& words, std::string& error);
};
