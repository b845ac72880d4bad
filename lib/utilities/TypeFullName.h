#pragma once

#include <string>
#include <typeinfo>

namespace Brindle::Utilities {

/// The qualified C++ name of a type ("Brindle::Miscellaneous::AutoDisable"), for messages that
/// must name a type the way its programmer wrote it.
std::string TypeFullName(const std::type_info& type);

/// The same for T.
template <typename T>
std::string TypeFullName() {
    return TypeFullName(typeid(T));
}

} // namespace Brindle::Utilities
