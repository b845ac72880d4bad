#pragma once

#include <vector>

namespace Brindle::LevelManagement {

class LevelSection;

/// Places the section instances of a level, in order.
class ILevelPositioner {
public:
    virtual ~ILevelPositioner() = default;
    /// Moves each section's scene object into place, in the order given.
    virtual void Place(const std::vector<LevelSection*>& sections) = 0;
};

} // namespace Brindle::LevelManagement
