/*
 * Maps a flat level index onto an ordered list of level groups by subtracting each group's count
 * until the index fits; both public functions share that walk, so the chosen group and the reduced
 * index agree.
 */
#include "lib/levels/LevelManagementUtility.h"

#include "lib/levels/ALevelGroup.h"

namespace Brindle::LevelManagement {

std::size_t LevelManagementUtility::Walk(int& levelIndex,
                                         std::span<const Engine::Ref<ALevelGroup>> providers) {
    // The last provider stays out of the loop and takes whatever remains: with counts 3 and 2,
    // index 4 gives provider 1 and remainder 1, index 9 provider 1 and remainder 6.
    for (std::size_t i = 0; i + 1 < providers.size(); ++i) {
        const ALevelGroup* provider = providers[i].Get();
        const int count = provider ? provider->LevelsCount() : 0;
        if (levelIndex < count) return i;
        levelIndex -= count;
    }
    return providers.empty() ? 0 : providers.size() - 1;
}

ILevelProvider*
LevelManagementUtility::GetLevelProvider(int levelIndex,
                                         std::span<const Engine::Ref<ALevelGroup>> providers) {
    if (providers.empty()) return nullptr;
    return providers[Walk(levelIndex, providers)].Get();
}

int LevelManagementUtility::Normalize(int levelIndex, std::span<const Engine::Ref<ALevelGroup>> providers) {
    Walk(levelIndex, providers);
    return levelIndex;
}

} // namespace Brindle::LevelManagement
