#pragma once

#include <vector>

namespace Brindle::LevelManagement {

class LevelSection;

/// Places the section instances of a level, in order.
class ILevelPositioner {
public:
    virtual ~ILevelPositioner() = default;
    virtual void Place(const std::vector<LevelSection*>& sections) = 0;
};

} // namespace Brindle::LevelManagement
