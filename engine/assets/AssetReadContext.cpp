/*
 * Lets the settings of an asset file load other assets: each AssetError from the database is
 * rethrown as a FieldError with the same text, so whoever reads the field can add where it stands.
 * Scene objects are refused.
 */
#include "engine/assets/AssetReadContext.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/reflect/FieldError.h"

#include <string>

namespace Engine {

GameObject* AssetReadContext::FindObject(std::string_view id) {
    throw FieldError("a data asset cannot refer to the scene object \"" + std::string(id) + "\"");
}

GameObject* AssetReadContext::LoadPrefab(std::string_view path) {
    try {
        return AssetDatabase::LoadPrefab(path);
    } catch (const AssetError& e) {
        throw FieldError(e.what());
    }
}

Object* AssetReadContext::LoadAsset(std::string_view path) {
    try {
        return AssetDatabase::LoadAsset(path);
    } catch (const AssetError& e) {
        throw FieldError(e.what());
    }
}

} // namespace Engine
