/*
 * Gives reflection the type's name and declares no fields.
 */
#include "engine/assets/TextAsset.h"

#include "engine/reflect/FieldCodec.h"

namespace Engine {

void TextAsset::Reflect(Fields<TextAsset>& fields) {
    fields.Name("TextAsset");
}

} // namespace Engine
