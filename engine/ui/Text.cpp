/*
 * Registers the text's own fields for reflection after taking in those of Graphic, so inherited
 * settings are reachable by name too.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/FieldCodec.h"

namespace Engine {

void Text::Reflect(Fields<Text>& fields) {
    fields.Inherit<Graphic>();
    fields.Name("Text");
    fields.Field("_text", &Text::_text);
    fields.Field("_fontSize", &Text::_fontSize);
    fields.Field("_alignment", &Text::_alignment);
    fields.Field("_fontStyle", &Text::_fontStyle);
    fields.Field("_lineSpacing", &Text::_lineSpacing);
}

} // namespace Engine
