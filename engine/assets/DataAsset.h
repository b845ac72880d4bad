#pragma once

#include "engine/scene/NamedObject.h"

namespace Engine {

// Base of editor-authored data (stair themes, shaker presets, worlds, level groups, pool assets).
// A data asset file is JSON naming its type and settings: {"type": "StaircaseTheme", "_colors": [...]}.
// Each file loads once and is shared by everything that refers to it.
class DataAsset : public NamedObject {
protected:
    friend class AssetDatabase;
    // Called once the settings of a freshly loaded asset are read.
    virtual void OnLoaded() {}
};

} // namespace Engine
