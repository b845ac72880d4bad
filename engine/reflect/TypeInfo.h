#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace Engine {

class Object;
class ReadContext;
class CopyContext;

// One reflected setting: its name as written in scene and asset files, and how to read it from
// JSON and copy it between two objects of the type.
//
// The reader and copier are plain functions, one per kind of member rather than one object per
// setting, so a type's reflection table costs a few bytes of code per setting (the browser
// download pays for every one).
struct FieldInfo {
    using Reader = void (*)(const FieldInfo& self, void* object, const nlohmann::json& value,
                            ReadContext& context);
    using Copier = void (*)(const FieldInfo& self, const void* source, void* target,
                            const CopyContext& context);

    std::string name;
    Reader reader = nullptr;
    Copier copier = nullptr;
    // What the reader and copier reach the setting through: the data member pointer they were
    // made for, kept as its bytes (member pointers are trivially copyable), or, for a setting
    // listed by a base type, the base's own entry.
    alignas(std::max_align_t) unsigned char member[2 * sizeof(void*)] = {};
    std::shared_ptr<const FieldInfo> inherited;
    // The largest number a file may give; settings that size memory or work have one
    // (Fields::AtMost), so a file cannot make the game reserve gigabytes.
    double maximum = std::numeric_limits<double>::infinity();
    // The setting names a template that its owner copies at run time (Fields::Template): a file
    // may not make it name the owner's own object or one holding it, which would copy the owner
    // itself again and again.
    bool isTemplate = false;

    // Reads `value` into the field of `object`; throws FieldError naming what is wrong.
    void read(void* object, const nlohmann::json& value, ReadContext& context) const {
        reader(*this, object, value, context);
    }
    // Copies the field from `source` to `target`, remapping references through `context`.
    void copy(const void* source, void* target, const CopyContext& context) const {
        copier(*this, source, target, context);
    }
    // `read`, refusing numbers above `maximum` first (FieldError).
    void ReadChecked(void* object, const nlohmann::json& value, ReadContext& context) const;
};

// The one argument a method called from a scene's callback list may take.
using MethodArgument = std::variant<std::monostate, bool, int, float, std::string>;

// A public method that scene files may name in a callback list (a button's click, say).
//
// Like a field's reader, the caller is a plain function, one per class and parameter type, that
// reaches the method through its member pointer kept as bytes: no callable object per method.
struct MethodInfo {
    enum class Parameter { None, Bool, Int, Float, String };
    using Caller = void (*)(const MethodInfo& self, void* object, const MethodArgument& argument);

    std::string name;
    Parameter parameter = Parameter::None;
    Caller caller = nullptr;
    // The member pointer the caller was made for, or, for a method listed by a base type, the
    // base's own entry.
    alignas(std::max_align_t) unsigned char method[2 * sizeof(void*)] = {};
    std::shared_ptr<const MethodInfo> inherited;

    // Calls the method on `object` (of this type); the argument matches `parameter`.
    void call(void* object, const MethodArgument& argument) const { caller(*this, object, argument); }
};

// The reflected description of a component, data-asset or plain settings type, built once from
// the type's `static void Reflect(Fields<T>&)`.
struct TypeInfo {
    enum class Kind { Component, DataAsset, Asset, Plain };

    std::string name;
    Kind kind = Kind::Plain;
    // A Transform type: an object's placement component (the loader makes it the object's own).
    bool isTransform = false;
    std::type_index cppType = typeid(void);
    // Makes a fresh object with construction defaults (components, assets); null for types that
    // cannot be made. A plain function: one callable object per type costs the download more.
    std::unique_ptr<Object> (*create)() = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    // Copies every reflected field of `source` into `target` (both of this type).
    void CopyFields(const void* source, void* target, const CopyContext& context) const;

    // Out of line, so that every Reflect stays a short list of calls.
    FieldInfo& AddField(const char* fieldName, FieldInfo::Reader reader, FieldInfo::Copier copier,
                        const void* member, std::size_t memberSize);
    FieldInfo& AddInheritedField(const FieldInfo& base, FieldInfo::Reader reader, FieldInfo::Copier copier);
    // Lists the settings and methods of a base type's `base` (taken apart), reached through the
    // adapters given.
    void Inherit(TypeInfo& base, FieldInfo::Reader reader, FieldInfo::Copier copier,
                 MethodInfo::Caller caller);
    void AddMethod(const char* methodName, MethodInfo::Parameter parameter, MethodInfo::Caller caller,
                   const void* method, std::size_t methodSize);
};

} // namespace Engine
