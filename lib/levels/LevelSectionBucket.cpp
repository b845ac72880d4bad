/*
 * Draws section templates from a bucket, either independently or through a randomizer that works
 * on the bucket's own list.
 */
#include "lib/levels/LevelSectionBucket.h"

#include "engine/reflect/FieldCodec.h"
#include "lib/levels/LevelSection.h"
#include "lib/utilities/CollectionExtensions.h"

#include <stdexcept>

namespace Brindle::LevelManagement {

void LevelSectionBucket::Reflect(Engine::Fields<LevelSectionBucket>& fields) {
    fields.Name("LevelSectionBucket");
    fields.Field("_allowRepetitionWhenDrawing", &LevelSectionBucket::_allowRepetitionWhenDrawing);
    fields.Field("_sections", &LevelSectionBucket::_sections);
}

Engine::Ref<LevelSection> LevelSectionBucket::GetRandomSection() {
    if (_sections.empty()) throw std::runtime_error("Bucket " + name() + " is empty!");
    // Built at the first draw because it spans _sections, which must be loaded by then and must
    // not be resized afterwards.
    if (!_randomizer) _randomizer.emplace(std::span<Engine::Ref<LevelSection>>(_sections));
    const Engine::Ref<LevelSection> picked =
        _allowRepetitionWhenDrawing ? Extensions::GetRandomItem(_sections) : _randomizer->GetRandomItem();
    // Entries are checked only when drawn, so an empty one can go unnoticed for several calls.
    if (!picked) throw std::runtime_error("Invalid section reference in bucket " + name());
    return picked;
}

} // namespace Brindle::LevelManagement
