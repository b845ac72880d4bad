#pragma once

namespace Brindle::LevelManagement {

/// Makes the level types known to scene and asset files by name: the components "LevelSection",
/// "LinearLevelPositioner", "LevelBuilder" and the data assets "World", "SequentialLevelGroup",
/// "RangedLevelGroup", "LevelSectionBucket".
void RegisterLevelsTypes();

} // namespace Brindle::LevelManagement
