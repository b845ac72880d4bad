/*
 * Fills and uses a type's table of settings and methods. Each entry pairs plain functions with the
 * bytes of a member pointer or, when inherited, with a shared copy of the base's entry. The adding
 * methods append in call order; afterwards entries are looked up by name, and reading and copying
 * go through the functions stored in them.
 */
#include "engine/reflect/TypeInfo.h"

#include "engine/reflect/FieldError.h"

#include <nlohmann/json.hpp>

#include <cassert>
#include <cstdio>
#include <cstring>

namespace Engine {

// The check comes before the reader, so a refused number leaves the object untouched. With a
// maximum of 100, 100 is read and 101 throws; the default of infinity refuses no finite number.
void FieldInfo::ReadChecked(void* object, const nlohmann::json& value, ReadContext& context) const {
    if (value.is_number() && value.get<double>() > maximum) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%.15g", maximum);
        throw FieldError("number " + value.dump() + " is above this setting's limit of " + limit);
    }
    read(object, value, context);
}

// The first match wins, so of two settings with one name the earlier one is found. The pointer
// leads into the vector and holds only until another field is added.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const MethodInfo& m : methods) {
        if (m.name == methodName) return &m;
    }
    return nullptr;
}

void TypeInfo::CopyFields(const void* source, void* target, const CopyContext& context) const {
    for (const FieldInfo& f : fields)
        f.copy(source, target, context);
}

FieldInfo& TypeInfo::AddField(const char* fieldName, FieldInfo::Reader reader, FieldInfo::Copier copier,
                              const void* member, std::size_t memberSize) {
    FieldInfo& field = fields.emplace_back();
    field.name = fieldName;
    field.reader = reader;
    field.copier = copier;
    assert(memberSize <= sizeof field.member);
    std::memcpy(field.member, member, memberSize);
    return field;
}

FieldInfo& TypeInfo::AddInheritedField(const FieldInfo& base, FieldInfo::Reader reader,
                                       FieldInfo::Copier copier) {
    FieldInfo& field = fields.emplace_back();
    field.name = base.name;
    field.maximum = base.maximum;
    field.isTemplate = base.isTemplate;
    field.reader = reader;
    field.copier = copier;
    field.inherited = std::make_shared<const FieldInfo>(base);
    return field;
}

void TypeInfo::Inherit(TypeInfo& base, FieldInfo::Reader reader, FieldInfo::Copier copier,
                       MethodInfo::Caller caller) {
    for (const FieldInfo& f : base.fields)
        AddInheritedField(f, reader, copier);
    for (MethodInfo& m : base.methods) {
        MethodInfo& adapted = methods.emplace_back();
        adapted.name = m.name;
        adapted.parameter = m.parameter;
        adapted.caller = caller;
        // The move comes last because the name and parameter are copied from `m` above. It leaves
        // the base's methods moved-from, while its fields were only copied.
        adapted.inherited = std::make_shared<const MethodInfo>(std::move(m));
    }
}

void TypeInfo::AddMethod(const char* methodName, MethodInfo::Parameter parameter, MethodInfo::Caller caller,
                         const void* method, std::size_t methodSize) {
    MethodInfo& added = methods.emplace_back();
    added.name = methodName;
    added.parameter = parameter;
    added.caller = caller;
    assert(methodSize <= sizeof added.method);
    std::memcpy(added.method, method, methodSize);
}

} // namespace Engine
