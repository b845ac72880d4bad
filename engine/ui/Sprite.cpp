/*
 * Registers the sprite's shape and corner radius under the names its data uses.
 */
#include "engine/ui/Sprite.h"

#include "engine/reflect/FieldCodec.h"

namespace Engine {

void Sprite::Reflect(Fields<Sprite>& fields) {
    fields.Name("Sprite");
    fields.Field("_shape", &Sprite::_shape);
    fields.Field("_cornerRadius", &Sprite::_cornerRadius);
}

} // namespace Engine
