#include "lib/automaton/TypeNames.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Object.h"

#include <typeinfo>

namespace Brindle::Automaton {

std::string TypeNameOf(const Engine::Object& object) {
    // Not demangled: the demangler would add about 27 KB (gzipped) to the browser build.
    if (const Engine::TypeInfo* type = object.type()) return type->name;
    return typeid(object).name();
}

} // namespace Brindle::Automaton
