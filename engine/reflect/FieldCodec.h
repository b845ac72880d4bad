#pragma once

// Reading and copying of reflected settings. Included by the .cpp files that define Reflect.

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/CopyContext.h"
#include "engine/reflect/EnumTable.h"
#include "engine/reflect/FieldError.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/NullReadContext.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeRegistry.h"

#include <cstring>

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

// Seen complete by Fields, whose member templates are defined below.
struct FieldCodecHeader {};

// Only the JSON declarations reach the files that reflect a type: every read that looks inside a
// JSON value is compiled once, in FieldCodec.cpp, so the parser's templates are not rebuilt by
// each component.
namespace detail {

std::string JsonKind(const nlohmann::json& value);
// The value as written in a file, for messages.
std::string JsonText(const nlohmann::json& value);
float ReadNumber(const nlohmann::json& value);
// A whole number within [min, max]; throws FieldError otherwise.
long long ReadWholeNumber(const nlohmann::json& value, double min, double max);
void ReadFloats(const nlohmann::json& value, float* out, std::size_t minCount, std::size_t maxCount,
                const char* what);
Color ReadColor(const nlohmann::json& value);
Color32 ReadColor32(const nlohmann::json& value);
// The length of a list value (throws FieldError for anything else) and its items.
std::size_t ReadListSize(const nlohmann::json& value);
const nlohmann::json& ListItem(const nlohmann::json& value, std::size_t index);
// Reads the items of a list value into `count` slots `stride` bytes apart through `readItem`; a
// FieldError from an item names its index. The loop and its messages are compiled once, not once
// per item type.
using ItemReader = void (*)(const nlohmann::json& item, void* slot, ReadContext& context);
void ReadListItems(const nlohmann::json& value, void* slots, std::size_t count, std::size_t stride,
                   ItemReader readItem, ReadContext& context);
// Calls `visit` with `state` for each name and value of an object value, in file order; throws
// FieldError for anything else, and a FieldError from a value names its key.
using NamedValueVisitor = void (*)(void* state, const std::string& name, const nlohmann::json& item);
void ReadNamedValues(const nlohmann::json& value, NamedValueVisitor visit, void* state);
// An enumeration value as written: a name, or a number. Anything else is a FieldError that lists
// `names`, the values the enumeration has.
struct EnumToken {
    bool isName = false;
    std::string name;
    long long number = 0;
};
EnumToken ReadEnumToken(const nlohmann::json& value, const std::string& names);
// An enumeration value as written, by name or number, as its number in `table`; anything
// else, or a name or number the table lacks, is a FieldError listing the names.
long long ReadEnumNumber(const nlohmann::json& value, const EnumNumbers& table);
template <typename T, typename = void>
struct HasReflect : std::false_type {};
template <typename T>
struct HasReflect<T, std::void_t<decltype(&T::Reflect)>> : std::true_type {};

// Looks for a ReflectEnum function that accepts a T. The call is unqualified, so
// argument-dependent lookup finds the function in the enumeration's own namespace.
template <typename T, typename = void>
struct HasEnumTable : std::false_type {};
template <typename T>
struct HasEnumTable<T, std::void_t<decltype(ReflectEnum(std::declval<T>()))>> : std::true_type {};

} // namespace detail

// Base for codecs of values that hold no references to scene objects: assignment is a full copy
// and the context is ignored. A type that holds a Ref must not use it, or its copies would keep
// pointing into the original hierarchy.
template <typename M>
struct PlainCopy {
    static void Copy(const M& source, M& target, const CopyContext&) { target = source; }
};

template <>
struct Codec<bool> : PlainCopy<bool> {
    static void Read(const nlohmann::json& value, bool& out, ReadContext&);
};

// Takes the allowed range from the type itself. For std::uint8_t the limits are 0 and 255, so 255
// is stored, while 256 and -1 throw before the cast could wrap them.
template <typename I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> : PlainCopy<I> {
    static void Read(const nlohmann::json& value, I& out, ReadContext&) {
        out =
            static_cast<I>(detail::ReadWholeNumber(value, static_cast<double>(std::numeric_limits<I>::min()),
                                                   static_cast<double>(std::numeric_limits<I>::max())));
    }
};

// Every floating type goes through ReadNumber, so a double field accepts the range of a float and
// refuses 1e39.
template <typename F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> : PlainCopy<F> {
    static void Read(const nlohmann::json& value, F& out, ReadContext&) {
        out = static_cast<F>(detail::ReadNumber(value));
    }
};

template <>
struct Codec<std::string> : PlainCopy<std::string> {
    static void Read(const nlohmann::json& value, std::string& out, ReadContext&);
};

template <typename E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
    static_assert(detail::HasEnumTable<E>::value, "give the enumeration a ReflectEnum table (EnumTable.h)");
    static void Read(const nlohmann::json& value, E& out, ReadContext&) {
        out = static_cast<E>(detail::ReadEnumNumber(value, ReflectEnum(E{})));
    }
};

template <>
struct Codec<Vector2> : PlainCopy<Vector2> {
    static void Read(const nlohmann::json& value, Vector2& out, ReadContext&);
};
template <>
struct Codec<Vector3> : PlainCopy<Vector3> {
    static void Read(const nlohmann::json& value, Vector3& out, ReadContext&);
};
template <>
struct Codec<Vector4> : PlainCopy<Vector4> {
    static void Read(const nlohmann::json& value, Vector4& out, ReadContext&);
};
// [x, y, width, height].
template <>
struct Codec<Rect> : PlainCopy<Rect> {
    static void Read(const nlohmann::json& value, Rect& out, ReadContext&);
};
// [x, y, z] are Euler degrees; [x, y, z, w] a quaternion, normalised.
template <>
struct Codec<Quaternion> : PlainCopy<Quaternion> {
    static void Read(const nlohmann::json& value, Quaternion& out, ReadContext&);
};
template <>
struct Codec<Color> : PlainCopy<Color> {
    static void Read(const nlohmann::json& value, Color& out, ReadContext&);
};
template <>
struct Codec<Color32> : PlainCopy<Color32> {
    static void Read(const nlohmann::json& value, Color32& out, ReadContext&);
};

template <typename X>
struct Codec<std::vector<X>> {
    static void Read(const nlohmann::json& value, std::vector<X>& out, ReadContext& context) {
        std::vector<X> items(detail::ReadListSize(value));
        detail::ReadListItems(
            value, items.data(), items.size(), sizeof(X),
            [](const nlohmann::json& item, void* slot, ReadContext& c) {
                Codec<X>::Read(item, *static_cast<X*>(slot), c);
            },
            context);
        out = std::move(items);
    }
    static void Copy(const std::vector<X>& source, std::vector<X>& target, const CopyContext& context) {
        target.resize(source.size());
        for (std::size_t i = 0; i < source.size(); ++i)
            Codec<X>::Copy(source[i], target[i], context);
    }
};

// Named values, written as a JSON object {"name": value, ...}.
template <typename X>
struct Codec<std::map<std::string, X>> {
    static void Read(const nlohmann::json& value, std::map<std::string, X>& out, ReadContext& context) {
        struct State {
            std::map<std::string, X> items;
            ReadContext& context;
        } state{{}, context};
        detail::ReadNamedValues(
            value,
            [](void* s, const std::string& key, const nlohmann::json& item) {
                auto& st = *static_cast<State*>(s);
                Codec<X>::Read(item, st.items[key], st.context);
            },
            &state);
        out = std::move(state.items);
    }
    static void Copy(const std::map<std::string, X>& source, std::map<std::string, X>& target,
                     const CopyContext& context) {
        target.clear();
        for (const auto& [key, item] : source)
            Codec<X>::Copy(item, target[key], context);
    }
};

// Plain settings classes with their own Reflect, written as JSON objects.
template <typename P>
struct Codec<P, std::enable_if_t<std::is_class_v<P> && !std::is_base_of_v<Object, P> &&
                                 detail::HasReflect<P>::value>> {
    // Defined further down, after ReadPlainObject has been declared.
    static void Read(const nlohmann::json& value, P& out, ReadContext& context);
    // Goes through the type's registered fields, so each is copied by its own codec and references
    // inside the settings are remapped. Members that Reflect does not name are not handled by this
    // call.
    static void Copy(const P& source, P& target, const CopyContext& context) {
        TypeRegistry::Get<P>().CopyFields(&source, &target, context);
    }
};

namespace detail {
// Shared by all settings classes: the class is known here through its TypeInfo alone, and out must
// point to an object of that class.
void ReadPlainObject(const TypeInfo& type, const nlohmann::json& value, void* out, ReadContext& context);
}

template <typename P>
void Codec<P, std::enable_if_t<std::is_class_v<P> && !std::is_base_of_v<Object, P> &&
                               detail::HasReflect<P>::value>>::Read(const nlohmann::json& value, P& out,
                                                                    ReadContext& context) {
    // Starts from the class's defaults and not from what out holds, so a field left out of the
    // JSON gets its default even if out had another value. It also keeps out unchanged when a
    // field fails.
    P fresh{};
    detail::ReadPlainObject(TypeRegistry::Get<P>(), value, &fresh, context);
    out = std::move(fresh);
}

namespace detail {

// Rebuilds the typed member pointer from the bytes kept in the FieldInfo. C and M must be the
// types Field was called with; the function pointers stored beside the bytes carry the same pair,
// which keeps them in step.
template <typename C, typename M>
M C::*MemberOf(const FieldInfo& field) {
    M C::*member;
    std::memcpy(&member, field.member, sizeof member);
    return member;
}

// object must point to a T, the reflected class, and is cast to that first. C may be a base of T,
// in which case applying the member pointer to a T finds the base part.
template <typename T, typename C, typename M>
void ReadMember(const FieldInfo& field, void* object, const nlohmann::json& value, ReadContext& context) {
    Codec<M>::Read(value, static_cast<T*>(object)->*MemberOf<C, M>(field), context);
}

template <typename T, typename C, typename M>
void CopyMember(const FieldInfo& field, const void* source, void* target, const CopyContext& context) {
    const auto member = MemberOf<C, M>(field);
    Codec<M>::Copy(static_cast<const T*>(source)->*member, static_cast<T*>(target)->*member, context);
}

// Passes the object on to the base's own reader. The cast goes from void* to T* and then to Base*,
// because the base part may lie at an offset inside T; casting straight to Base* would then use
// the wrong address.
template <typename T, typename Base>
void ReadInherited(const FieldInfo& field, void* object, const nlohmann::json& value, ReadContext& context) {
    field.inherited->read(static_cast<Base*>(static_cast<T*>(object)), value, context);
}

// Adjusts both addresses in the way ReadInherited does, then lets the base's copier work on them.
template <typename T, typename Base>
void CopyInherited(const FieldInfo& field, const void* source, void* target, const CopyContext& context) {
    field.inherited->copy(static_cast<const Base*>(static_cast<const T*>(source)),
                          static_cast<Base*>(static_cast<T*>(target)), context);
}

template <typename T, typename Base>
void CallInherited(const MethodInfo& method, void* object, const MethodArgument& argument) {
    method.inherited->call(static_cast<Base*>(static_cast<T*>(object)), argument);
}

} // namespace detail

template <typename T>
template <typename C, typename M>
Fields<T>& Fields<T>::AddField(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to the reflected type or a base of it");
    static_assert(sizeof member <= sizeof(FieldInfo::member), "a data member pointer fits its slot");
    info.AddField(name, &detail::ReadMember<T, C, M>, &detail::CopyMember<T, C, M>, &member, sizeof member);
    return *this;
}

template <typename T>
template <typename C>
Fields<T>& Fields<T>::AddMethod(const char* name, void (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>);
    using Pointer = void (C::*)();
    static_assert(sizeof(Pointer) <= sizeof(MethodInfo::method));
    info.AddMethod(
        name, MethodInfo::Parameter::None,
        [](const MethodInfo& self, void* object, const MethodArgument&) {
            Pointer p;
            std::memcpy(&p, self.method, sizeof p);
            (static_cast<T*>(object)->*p)();
        },
        &method, sizeof method);
    return *this;
}

template <typename T>
template <typename C, typename A>
Fields<T>& Fields<T>::AddMethod(const char* name, void (C::*method)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using Plain = std::remove_cv_t<std::remove_reference_t<A>>;
    MethodInfo::Parameter parameter;
    if constexpr (std::is_same_v<Plain, bool>) {
        parameter = MethodInfo::Parameter::Bool;
    } else if constexpr (std::is_same_v<Plain, int>) {
        parameter = MethodInfo::Parameter::Int;
    } else if constexpr (std::is_same_v<Plain, float>) {
        parameter = MethodInfo::Parameter::Float;
    } else {
        static_assert(std::is_same_v<Plain, std::string>,
                      "callback arguments are bool, int, float or string");
        parameter = MethodInfo::Parameter::String;
    }
    using Pointer = void (C::*)(A);
    static_assert(sizeof(Pointer) <= sizeof(MethodInfo::method));
    info.AddMethod(
        name, parameter,
        [](const MethodInfo& self, void* object, const MethodArgument& argument) {
            Pointer p;
            std::memcpy(&p, self.method, sizeof p);
            (static_cast<T*>(object)->*p)(std::get<Plain>(argument));
        },
        &method, sizeof method);
    return *this;
}

template <typename T>
template <typename Base>
Fields<T>& Fields<T>::AddInherited() {
    static_assert(std::is_base_of_v<Base, T>);
    TypeInfo baseInfo;
    Fields<Base> baseFields(baseInfo);
    Base::Reflect(baseFields);
    info.Inherit(baseInfo, &detail::ReadInherited<T, Base>, &detail::CopyInherited<T, Base>,
                 &detail::CallInherited<T, Base>);
    return *this;
}

} // namespace Engine
