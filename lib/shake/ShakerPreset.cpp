/*
 * Binds the preset's settings to keys spelled like the members, so asset data can fill them.
 * Shaker reads them through the getters every frame, so a changed value shows at its next Update.
 */
#include "lib/shake/ShakerPreset.h"

#include "engine/reflect/FieldCodec.h"

namespace Brindle::Shake {

void ShakerPreset::Reflect(Engine::Fields<ShakerPreset>& fields) {
    fields.Name("ShakerPreset");
    fields.Field("_stress", &ShakerPreset::_stress);
    fields.Field("_maximumTranslationShake", &ShakerPreset::_maximumTranslationShake);
    fields.Field("_maximumAngularShake", &ShakerPreset::_maximumAngularShake);
    fields.Field("_frequency", &ShakerPreset::_frequency);
    fields.Field("_traumaExponent", &ShakerPreset::_traumaExponent);
    fields.Field("_recoverySpeed", &ShakerPreset::_recoverySpeed);
    fields.Field("_endless", &ShakerPreset::_endless);
}

} // namespace Brindle::Shake
