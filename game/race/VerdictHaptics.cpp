/*
 * Plays a haptic pattern for each verdict of the word checker: Awake subscribes to its event,
 * which then drives everything without per-frame work.
 */
#include "game/race/VerdictHaptics.h"

#include "game/words/WordChecker.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/services/Haptics.h"

void VerdictHaptics::Reflect(Engine::Fields<VerdictHaptics>& fields) {
    fields.Name("VerdictHaptics");
    fields.Field("_checker", &VerdictHaptics::_checker);
}

void VerdictHaptics::Awake() {
    // With no checker set, nothing is subscribed and no haptic plays.
    if (WordChecker* checker = _checker.Get())
        checker->OnWordSubmitted.Subscribe(*this, [](bool accepted) {
            Engine::Haptics::Play(accepted ? Engine::Haptics::Pattern::Success
                                           : Engine::Haptics::Pattern::Failure);
        });
}
