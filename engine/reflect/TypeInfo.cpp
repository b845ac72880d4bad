#include "engine/reflect/TypeInfo.h"

#include "engine/reflect/FieldError.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace Engine {

void FieldInfo::ReadChecked(void* object, const nlohmann::json& value, ReadContext& context) const {
    if (value.is_number() && value.get<double>() > maximum) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%.15g", maximum);
        throw FieldError("number " + value.dump() + " is above this setting's limit of " + limit);
    }
    read(object, value, context);
}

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

} // namespace Engine
