#pragma once

#include <string>
#include <typeinfo>

namespace Brindle::Automaton {

// The C++ name of a type with its namespaces ("Game::JumpState"), for messages.
std::string FullTypeName(const std::type_info& type);

} // namespace Brindle::Automaton
