#pragma once

#include "engine/scene/Ref.h"
#include "lib/levels/ILevelProvider.h"

#include <span>

namespace Brindle::LevelManagement {

class ALevelGroup;

/// Walks an ordered list of level providers as one run of levels: index n falls to the first
/// provider whose levels it reaches, or else to the last one (with whatever remains of n).
/// Empty entries count as providers of no levels; an empty list gives no provider.
class LevelManagementUtility {
public:
    /// The provider that serves run index `levelIndex` (see above); null for an empty list.
    static ILevelProvider* GetLevelProvider(int levelIndex,
                                            std::span<const Engine::Ref<ALevelGroup>> providers);
    /// The index within the provider GetLevelProvider picks.
    static int Normalize(int levelIndex, std::span<const Engine::Ref<ALevelGroup>> providers);

private:
    static std::size_t Walk(int& levelIndex, std::span<const Engine::Ref<ALevelGroup>> providers);
};

} // namespace Brindle::LevelManagement
