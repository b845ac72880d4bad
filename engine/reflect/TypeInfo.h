#pragma once

#include <nlohmann/json_fwd.hpp>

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
struct FieldInfo {
    std::string name;
    // Reads `value` into the field of `object`; throws FieldError naming what is wrong.
    std::function<void(void* object, const nlohmann::json& value, ReadContext& context)> read;
    // Copies the field from `source` to `target`, remapping references through `context`.
    std::function<void(const void* source, void* target, const CopyContext& context)> copy;
    // The largest number a file may give; settings that size memory or work have one
    // (Fields::AtMost), so a file cannot make the game reserve gigabytes.
    double maximum = std::numeric_limits<double>::infinity();
    // The setting names a template that its owner copies at run time (Fields::Template): a file
    // may not make it name the owner's own object or one holding it, which would copy the owner
    // itself again and again.
    bool isTemplate = false;

    // `read`, refusing numbers above `maximum` first (FieldError).
    void ReadChecked(void* object, const nlohmann::json& value, ReadContext& context) const;
};

// The one argument a method called from a scene's callback list may take.
using MethodArgument = std::variant<std::monostate, bool, int, float, std::string>;

// A public method that scene files may name in a callback list (a button's click, say).
struct MethodInfo {
    enum class Parameter { None, Bool, Int, Float, String };
    std::string name;
    Parameter parameter = Parameter::None;
    // Calls the method on `object` (of this type); the argument matches `parameter`.
    std::function<void(void* object, const MethodArgument& argument)> call;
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
    // Makes a fresh object with construction defaults (components, assets).
    std::function<std::unique_ptr<Object>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    // Copies every reflected field of `source` into `target` (both of this type).
    void CopyFields(const void* source, void* target, const CopyContext& context) const;
};

} // namespace Engine
