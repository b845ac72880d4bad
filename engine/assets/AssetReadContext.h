#pragma once

#include "engine/reflect/ReadContext.h"

#include <string_view>

namespace Engine {

// Settings read from an asset file name other assets through the asset database; a failure to
// load one becomes the field's error. Scene objects are not reachable from a data asset; a scene
// or prefab file's context adds them (SceneLoader).
class AssetReadContext : public ReadContext {
public:
    GameObject* FindObject(std::string_view id) override;
    GameObject* LoadPrefab(std::string_view path) override;
    Object* LoadAsset(std::string_view path) override;
};

} // namespace Engine
