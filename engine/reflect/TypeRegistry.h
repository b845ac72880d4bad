#pragma once

#include "engine/reflect/Fields.h"

#include <cassert>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Engine {

class Object;
class Component;
class DataAsset;
class Transform;

// Every reflected type by name. A type registers the first time it is asked for by C++ type
// (Get<T>); scene files find types by name, so each layer lists its types once at start-up
// (Register<T>), in one function per layer.
class TypeRegistry {
public:
    template <typename T>
    static const TypeInfo& Get();

    // The caller's file is kept, so that a scene naming a type nobody registered can point to
    // where the program registers the others. (The browser build's standard library has no
    // std::source_location; both compilers have the builtin.)
    template <typename T>
    static void Register(const char* callerFile = __builtin_FILE()) {
        NoteRegistration(callerFile);
        (void)Get<T>();
    }

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& cppType);
    // What a file is told when it names a type that was never registered: how to register it,
    // and in which file the latest registration was made.
    static std::string UnknownTypeMessage(std::string_view name);
    // All registered names, sorted, for error messages.
    static std::string KnownNames(TypeInfo::Kind kind);

private:
    static void NoteRegistration(const char* file);
    static const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    // The part of Get<T> that does not depend on T, once for every type: the browser download
    // pays for each line a template repeats per type.
    static const TypeInfo& Build(const std::type_info& cppType, TypeInfo::Kind kind, bool isTransform,
                                 std::unique_ptr<Object> (*create)(), void (*reflect)(TypeInfo& made));
};

template <typename T>
const TypeInfo& TypeRegistry::Get() {
    static_assert(std::is_same_v<decltype(&T::Reflect), void (*)(Fields<T>&)>,
                  "a reflected type declares its own `static void Reflect(Fields<T>&)`");
    TypeInfo::Kind kind = TypeInfo::Kind::Plain;
    if constexpr (std::is_base_of_v<Component, T>) {
        kind = TypeInfo::Kind::Component;
    } else if constexpr (std::is_base_of_v<DataAsset, T>) {
        kind = TypeInfo::Kind::DataAsset;
    } else if constexpr (std::is_base_of_v<Object, T>) {
        kind = TypeInfo::Kind::Asset;
    }
    std::unique_ptr<Object> (*create)() = nullptr;
    if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T> &&
                  !std::is_abstract_v<T>) {
        create = [] { return std::unique_ptr<Object>(new T()); };
    }
    static const TypeInfo& info =
        Build(typeid(T), kind, std::is_base_of_v<Transform, T>, create, [](TypeInfo& made) {
            Fields<T> fields(made);
            T::Reflect(fields);
        });
    return info;
}

} // namespace Engine
