/*
 * Turns a level index into a list of sections. The index selects the introductory or the loopable
 * array, is reduced to a position within it, and goes to the group that LevelManagementUtility
 * picks, which adds its sections to the caller's list; the world's wrapper then goes around that
 * part of the list. Level counts are summed from the groups on each call and not cached here,
 * while the text built by RefreshLevelCountInfo stays as last computed.
 */
#include "lib/levels/World.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "lib/levels/LevelManagementUtility.h"
#include "lib/levels/LevelSection.h"
#include "lib/levels/LevelSectionRuleException.h"

#include <stdexcept>
#include <string>

namespace Brindle::LevelManagement {

void World::Reflect(Engine::Fields<World>& fields) {
    fields.Name("World");
    fields.Field("_name", &World::_name);
    fields.Field("_introductoryLevelGroups", &World::_introductoryLevelGroups);
    fields.Field("_loopableLevelGroups", &World::_loopableLevelGroups);
    fields.Field("_wrapper", &World::_wrapper);
}

namespace {

int Sum(const std::vector<Engine::Ref<ALevelGroup>>& groups) {
    int count = 0;
    for (const auto& group : groups) {
        if (const ALevelGroup* g = group.Get()) count += g->LevelsCount();
    }
    return count;
}

} // namespace

int World::IntroductoryLevelsCount() const {
    return Sum(_introductoryLevelGroups);
}

int World::LoopableLevelsCount() const {
    return Sum(_loopableLevelGroups);
}

int World::LevelsCount() const {
    return IntroductoryLevelsCount() + LoopableLevelsCount();
}

LevelSectionList World::GetLevel(int levelIndex) {
    LevelSectionList level;
    GetLevelNonAlloc(levelIndex, level);
    return level;
}

// Sum passes over empty entries without a word, so this reports the first one, by zero-based
// index, before the lookup uses the array.
void World::CheckEntries(const std::vector<Engine::Ref<ALevelGroup>>& groups, const char* field) const {
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (!groups[i])
            throw std::runtime_error("World " + name() + ": entry " + std::to_string(i) + " of " + field +
                                     " is empty (no level group).");
    }
}

void World::GetLevelNonAlloc(int levelIndex, LevelSectionList& result) {
    if (levelIndex < 0) throw std::out_of_range("Invalid levelIndex: " + std::to_string(levelIndex));
    const int introductory = IntroductoryLevelsCount();
    const bool intro = levelIndex < introductory;
    const auto& groups = intro ? _introductoryLevelGroups : _loopableLevelGroups;
    int n = levelIndex;
    if (!intro) {
        const int loopable = LoopableLevelsCount();
        // Keeps the modulo below from dividing by zero. An array whose entries are all empty also
        // ends here, before CheckEntries could name one.
        if (loopable <= 0)
            throw std::out_of_range("Invalid levelIndex: " + std::to_string(levelIndex) + " (world " +
                                    name() + " has " + std::to_string(introductory) +
                                    " introductory levels and no loopable levels)");
        // With 3 introductory and 4 loopable levels, index 9 gives (9 - 3) % 4 = 2, the third
        // loopable level.
        n = (levelIndex - introductory) % loopable;
    }
    CheckEntries(groups, intro ? "_introductoryLevelGroups" : "_loopableLevelGroups");
    // Taken before the group adds anything: `result` may already hold earlier levels, and the
    // wrapper must prepend after those.
    const std::size_t levelStart = result.size();
    // Both calls need the same n and groups, so that the normalized index belongs to the chosen
    // provider.
    ILevelProvider* provider = LevelManagementUtility::GetLevelProvider(n, groups);
    provider->GetLevelNonAlloc(LevelManagementUtility::Normalize(n, groups), result);
    // A broken rule in the world's own wrapper is logged like one in a group's: the level keeps
    // what it has, rather than losing the sections already gathered to an exception.
    try {
        _wrapper.Wrap(result, levelStart);
    } catch (const LevelSectionRuleException& e) {
        Engine::Debug::LogError(std::string(e.what()) + " in wrap rules in world <b>" + name() + "</b>.");
    }
}

void World::RefreshLevelCountInfo() {
    const int introductory = IntroductoryLevelsCount();
    const int loopable = LoopableLevelsCount();
    _levelCountInfo = "Introductory Level Count: " + std::to_string(introductory) +
                      "\nLoopable Level Count: " + std::to_string(loopable) +
                      "\nTotal Level Count: " + std::to_string(introductory + loopable);
}

} // namespace Brindle::LevelManagement
