#pragma once

#include "engine/reflect/FieldError.h"
#include "engine/reflect/ReadContext.h"

#include <string>

namespace Engine {

// For values that cannot hold references (numbers, names, vectors): any lookup is refused.
class NullReadContext : public ReadContext {
public:
    GameObject* FindObject(std::string_view id) override {
        throw FieldError("no references allowed here (\"" + std::string(id) + "\")");
    }
    GameObject* LoadPrefab(std::string_view path) override {
        throw FieldError("no references allowed here (\"" + std::string(path) + "\")");
    }
    Object* LoadAsset(std::string_view path) override {
        throw FieldError("no references allowed here (\"" + std::string(path) + "\")");
    }
};

} // namespace Engine
