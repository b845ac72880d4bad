#pragma once

#include "engine/scene/Ref.h"

#include <vector>

namespace Brindle::LevelManagement {

class LevelSection;

/// An ordered list of section templates (LevelSection components of prefabs): a level's answer.
using LevelSectionList = std::vector<Engine::Ref<LevelSection>>;

} // namespace Brindle::LevelManagement
