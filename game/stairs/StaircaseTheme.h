#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Color.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace Engine {
class Material;
template <typename T>
struct Fields;
} // namespace Engine

// The colours of stair pieces, as a data asset: a cycle of materials, one copy of the base
// material per colour, handed out in turn to every piece that shows with this theme, on any
// staircase. The cycle lives in the asset, so it is shared by everything that refers to it and
// lasts until the asset database unloads.
//
//   {"type": "StaircaseTheme", "_baseMaterial": {"asset": "materials/stair.json"},
//    "_stairsColors": ["#E94F37", "#3F88C5", "#44BBA4"]}
class StaircaseTheme : public Engine::DataAsset {
public:
    static void Reflect(Engine::Fields<StaircaseTheme>& fields);

    // The next material of the cycle, advancing it. The copies are made on the first request, and
    // again (restarting at the first colour) when the number of colours changed or the first copy
    // was destroyed. A theme without colours or without a base material gives nullptr and warns
    // once, until it can give materials again.
    Engine::Material* GetMaterial();
    // Makes the copies the first request would make, leaving the cycle where it is: a staircase
    // calls it at start-up so that the first shows of a race copy nothing.
    void Prepare() {
        if (NeedsRebuild()) Initialize();
    }
    // The next material handed out is the first colour's.
    void ResetIndex() { _currentIndex = 0; }

    int CurrentIndex() const { return _currentIndex; }
    const std::vector<Engine::Ref<Engine::Material>>& Materials() const { return _materials; }

private:
    void Initialize();
    bool NeedsRebuild() const;

    // Settings
    std::vector<Engine::Color> _stairsColors;
    Engine::Ref<Engine::Material> _baseMaterial;
    std::string _colorPropertyName = "_Color";

    // State
    std::vector<Engine::Ref<Engine::Material>> _materials;
    int _currentIndex = 0;
    bool _warned = false;
};
