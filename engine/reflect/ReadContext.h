#pragma once

#include <string_view>

namespace Engine {

class GameObject;
class Object;

// What a field reader may ask of the file being loaded. Each call throws FieldError when the
// answer does not exist, with a message naming what is missing.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // An object of the file being loaded, by its "id".
    virtual GameObject* FindObject(std::string_view id) = 0;
    // The root of a prefab file, loaded (once) into the asset database.
    virtual GameObject* LoadPrefab(std::string_view path) = 0;
    // A data asset (JSON with a "type") or a text asset (any other file).
    virtual Object* LoadAsset(std::string_view path) = 0;
};

} // namespace Engine
