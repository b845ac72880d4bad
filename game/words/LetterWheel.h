#pragma once

#include "engine/core/Event.h"

#include <string>
#include <string_view>

// The wheel as the word rules see it: it takes a target word's letters and tells when the player
// confirmed a word made of them. The checker finds it on its own object by this face alone, so
// the rules do not depend on how the wheel is drawn or touched.
class LetterWheel {
public:
    virtual ~LetterWheel() = default;

    // Replaces the wheel's letters, shuffled when asked.
    virtual void Initialize(std::string_view chars, bool shuffleLetters) = 0;
    // The word formed so far, in upper case when asked.
    virtual const std::string& GetTypedWord(bool toUpper) const = 0;
    // Raised when a word of at least the wheel's shortest length is confirmed.
    virtual Engine::Event<>& WordConfirmed() = 0;
};
