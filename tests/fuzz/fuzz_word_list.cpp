// Any bytes as a word list. The dictionary is woken the way the game wakes it (a scene whose
// Dictionary reads a text asset), then checked against a plain tokenizer: the same words in the
// same order, the same buckets by length, and membership answered right for the words and for
// slices of the raw bytes (zeros, high bytes and over-long runs included).
//
// Input: the first byte picks _maxWordsLength (below 128: the byte minus 8, so -8 to 119; from 128
// on: (byte - 128) * 8, up to 1016, so that runs past 255 letters are taken too); the rest is the
// word list.
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/Object.h"
#include "engine/testing/Harness.h"
#include "game/GameTypes.h"
#include "game/words/Dictionary.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz_word_list: %s %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

bool IsAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::vector<std::string_view> ReferenceWords(std::string_view text, int maxLength) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsAsciiLetter(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && IsAsciiLetter(static_cast<unsigned char>(text[j])))
            ++j;
        const auto length = static_cast<int>(j - i);
        if (length >= Dictionary::MIN_WORD_LENGTH && length <= maxLength)
            words.push_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const bool registered = (RegisterGameTypes(), true);
    (void)registered;

    const int maxLength = data[0] < 128 ? static_cast<int>(data[0]) - 8 : (data[0] - 128) * 8;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    Engine::Harness harness;
    Engine::AssetDatabase::AddVirtualFile("words/fuzz.txt", text);
    harness.LoadSceneText(R"({"objects": [{"name": "Words", "components": [{"type": "Dictionary",
        "_words": {"asset": "words/fuzz.txt"}, "_maxWordsLength": )" +
                          std::to_string(maxLength) + "}]}]}");
    const Dictionary* dictionary = Engine::Object::FindObjectOfType<Dictionary>();
    if (!dictionary) Fail("no dictionary in the scene");

    const std::vector<std::string_view> expected = ReferenceWords(text, maxLength);
    const auto& words = dictionary->Words();
    if (words.size() != expected.size()) Fail("word count differs");
    std::set<std::string_view> distinct;
    std::map<std::size_t, std::vector<std::string_view>> bySize;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != expected[i]) Fail("word differs from the tokenizer's:", expected[i]);
        if (!dictionary->Contains(expected[i])) Fail("a word of the list is not contained:", expected[i]);
        distinct.insert(expected[i]);
        bySize[expected[i].size()].push_back(expected[i]);
    }
    if (dictionary->DistinctCount() != distinct.size()) Fail("distinct count differs");
    for (int n = -2; n <= maxLength + 2; ++n) {
        const auto bucket = dictionary->WordsOfSize(n);
        const auto it = n >= 0 ? bySize.find(static_cast<std::size_t>(n)) : bySize.end();
        const std::size_t want = it == bySize.end() ? 0 : it->second.size();
        if (bucket.size() != want) Fail("bucket size differs");
        for (std::size_t i = 0; i < bucket.size(); ++i)
            if (bucket[i] != it->second[i]) Fail("bucket word differs:", it->second[i]);
        if (n >= 0 && n <= 64) {
            const std::string drawn = dictionary->GetRandomWord(n);
            if (want == 0 ? !drawn.empty() : !distinct.count(drawn))
                Fail("drawn word is not in its bucket", drawn);
        }
    }

    // Membership of raw slices: each starts at a byte and takes as many bytes as that byte says
    // (bounded, so the pass stays linear), whatever they hold.
    const std::string_view bytes(text);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t length = static_cast<unsigned char>(bytes[i]) % 40 + (i % 7 == 0 ? 250 : 0);
        const std::string_view slice = bytes.substr(i, length);
        if (dictionary->Contains(slice) != (distinct.count(slice) != 0))
            Fail("membership differs for a slice");
        // The same letters one shorter: a stored word's prefix must not match.
        if (!slice.empty()) {
            const std::string_view shorter = slice.substr(0, slice.size() - 1);
            if (dictionary->Contains(shorter) != (distinct.count(shorter) != 0)) Fail("membership differs");
        }
    }
    return 0;
}
