#include "engine/reflect/TypeInfo.h"

namespace Engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

void TypeInfo::CopyFields(const void* source, void* target, const CopyContext& context) const {
    for (const FieldInfo& f : fields)
        f.copy(source, target, context);
}

} // namespace Engine
