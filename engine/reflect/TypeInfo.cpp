#include "engine/reflect/TypeInfo.h"

namespace Engine {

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
