#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/scene/Ref.h"
#include "lib/levels/ALevelGroup.h"
#include "lib/levels/ILevelProvider.h"
#include "lib/levels/LevelWrapperRule.h"

#include <string>
#include <vector>

namespace Brindle::LevelManagement {

/// Introductory level groups, played once, then loopable level groups repeated for ever:
///
///    {"type": "World", "_name": "Meadow",
///     "_introductoryLevelGroups": [{"asset": "levels/tutorial.json"}],
///     "_loopableLevelGroups": [{"asset": "levels/easy.json"}, {"asset": "levels/hard.json"}],
///     "_wrapper": {"_prependAdditionalRules": true, "_prependRule": {"_rules": [...]}}}
///
/// Level n < IntroductoryLevelsCount() comes from the introductory groups in order; every later
/// level cycles through the loopable ones. The world's wrapper goes around every level.
class World : public Engine::DataAsset, public ILevelProvider {
public:
    /// The field table (type "World"): the settings `_name`, `_introductoryLevelGroups`,
    /// `_loopableLevelGroups`, `_wrapper`.
    static void Reflect(Engine::Fields<World>& fields);

    /// The world's display name (`_name`).
    const std::string& Name() const { return _name; }
    ///@{
    /// Sums over each array; empty entries add nothing.
    int IntroductoryLevelsCount() const;
    int LoopableLevelsCount() const;
    ///@}
    /// The two sums: the loopable levels once. Not an upper bound for the index.
    int LevelsCount() const override;

    LevelSectionList GetLevel(int levelIndex) override;
    /// Throws std::out_of_range("Invalid levelIndex: n") for a negative index and for an index
    /// past the introductory levels of a world without loopable levels, and std::runtime_error
    /// naming the array and the entry when the lookup meets an empty entry. Errors of the groups
    /// (other than their logged section-rule errors) pass through. No allocation once `result`
    /// and the rules' buffers have grown.
    void GetLevelNonAlloc(int levelIndex, LevelSectionList& result) override;

    /// What an editor shows: "Introductory Level Count: I\nLoopable Level Count: L\nTotal Level Count: I+L".
    const std::string& LevelCountInfo() const { return _levelCountInfo; }
    /// Recomputes LevelCountInfo() from the groups as they are now.
    void RefreshLevelCountInfo();

    ///@{
    /// The groups as the asset lists them; entries may be empty.
    const std::vector<Engine::Ref<ALevelGroup>>& IntroductoryLevelGroups() const {
        return _introductoryLevelGroups;
    }
    const std::vector<Engine::Ref<ALevelGroup>>& LoopableLevelGroups() const { return _loopableLevelGroups; }
    ///@}

private:
    void CheckEntries(const std::vector<Engine::Ref<ALevelGroup>>& groups, const char* field) const;

    std::string _name = "New World";
    std::vector<Engine::Ref<ALevelGroup>> _introductoryLevelGroups;
    std::vector<Engine::Ref<ALevelGroup>> _loopableLevelGroups;
    LevelWrapperRule _wrapper;
    std::string _levelCountInfo = "Total Level Count: -";
};

} // namespace Brindle::LevelManagement
