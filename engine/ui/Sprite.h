#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/ui/UIEnums.h"

namespace Engine {

template <typename T>
struct Fields;

// The shape an Image fills: {"type": "Sprite", "_shape": "Disc"}. Images without a sprite are
// plain rectangles.
class Sprite : public DataAsset {
public:
    static void Reflect(Fields<Sprite>& fields);

    SpriteShape shape() const { return _shape; }
    // Corner radius of a rounded rectangle, in canvas units.
    float cornerRadius() const { return _cornerRadius; }

private:
    SpriteShape _shape = SpriteShape::Rectangle;
    float _cornerRadius = 24.0f;
};

} // namespace Engine
