#pragma once

#include "lib/levels/LevelSectionList.h"

namespace Brindle::LevelManagement {

/// Anything that answers which section templates make up its level number N.
class ILevelProvider {
public:
    virtual ~ILevelProvider() = default;
    /// Levels this provider serves, indices 0 to LevelsCount() - 1.
    virtual int LevelsCount() const = 0;
    /// A new list, filled through GetLevelNonAlloc.
    virtual LevelSectionList GetLevel(int levelIndex) = 0;
    /// Appends the level's templates to `result`, never clearing it.
    virtual void GetLevelNonAlloc(int levelIndex, LevelSectionList& result) = 0;
};

} // namespace Brindle::LevelManagement
