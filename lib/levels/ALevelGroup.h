#pragma once

#include "engine/assets/DataAsset.h"
#include "lib/levels/ILevelProvider.h"
#include "lib/levels/LevelWrapperRule.h"

namespace Brindle::LevelManagement {

class LevelRule;

/// A data asset mapping its own level indices 0..LevelsCount()-1 to level rules, with a wrapper
/// around each of its levels. A section rule missing its section or bucket is logged at error
/// level and leaves that level (or that wrapper) without its sections; other errors pass through.
class ALevelGroup : public Engine::DataAsset, public ILevelProvider {
public:
    /// The field table (type "ALevelGroup"): the settings `_wrapper`.
    static void Reflect(Engine::Fields<ALevelGroup>& fields);

    LevelSectionList GetLevel(int levelIndex) final;
    /// Throws std::out_of_range("Invalid level index <b>i</b> for group <b>name</b>.") outside
    /// 0..LevelsCount()-1.
    void GetLevelNonAlloc(int levelIndex, LevelSectionList& result) final;

protected:
    /// Called with 0 <= levelIndex < LevelsCount().
    virtual LevelRule& GetLevelRule(int levelIndex) = 0;

private:
    LevelWrapperRule _wrapper;
};

} // namespace Brindle::LevelManagement
