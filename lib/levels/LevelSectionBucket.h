#pragma once

#include "engine/assets/DataAsset.h"
#include "lib/levels/LevelSectionList.h"
#include "lib/utilities/ArrayRandomizer.h"

#include <optional>

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::LevelManagement {

/// A data asset of section templates to draw from at random:
///
///    {"type": "LevelSectionBucket", "_allowRepetitionWhenDrawing": false,
///     "_sections": [{"asset": "prefabs/levels/ramp.json", "component": "LevelSection"}, ...]}
///
/// Without repetition every section is drawn once before any repeats, across levels and calls
/// (the draws reorder _sections in place); with repetition each draw is independent.
class LevelSectionBucket : public Engine::DataAsset {
public:
    /// The field table (type "LevelSectionBucket"): the settings `_allowRepetitionWhenDrawing`,
    /// `_sections`.
    static void Reflect(Engine::Fields<LevelSectionBucket>& fields);

    /// Throws std::runtime_error("Bucket <name> is empty!") or ("Invalid section reference in
    /// bucket <name>") for an empty entry drawn.
    Engine::Ref<LevelSection> GetRandomSection();

    /// The section templates to draw from.
    const LevelSectionList& Sections() const { return _sections; }

private:
    bool _allowRepetitionWhenDrawing = false;
    LevelSectionList _sections;
    std::optional<Miscellaneous::ArrayRandomizer<Engine::Ref<LevelSection>>> _randomizer;
};

} // namespace Brindle::LevelManagement
