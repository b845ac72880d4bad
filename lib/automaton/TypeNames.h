#pragma once

#include <string>

namespace Engine {
class Object;
}

namespace Brindle::Automaton {

/// The name of an object's type for messages: the name its reflection table gives (the name scene
/// files use), or the compiler's name of the C++ type for objects made outside the registry.
std::string TypeNameOf(const Engine::Object& object);

} // namespace Brindle::Automaton
