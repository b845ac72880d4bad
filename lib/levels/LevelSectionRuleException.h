#pragma once

#include <stdexcept>
#include <string>

namespace Brindle::LevelManagement {

/// A section rule missing its section or bucket. Level groups catch it and log it; raised by a
/// world's own wrapper it reaches the world's caller.
class LevelSectionRuleException : public std::runtime_error {
public:
    /// `message` names what the rule misses.
    explicit LevelSectionRuleException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Brindle::LevelManagement
