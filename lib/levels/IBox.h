#pragma once

#include "engine/core/Vector3.h"

/// Anything with a box extent: its full size along x, y and z in world units.
class IBox {
public:
    virtual ~IBox() = default;
    /// The box's full size along x, y and z, in world units.
    virtual Engine::Vector3 Size() const = 0;
};
