/*
 * Measures how far the player has come along z and sets the image's fill from it. Start and finish
 * are read anew in each Update, so nothing is stored.
 */
#include "game/race/RaceProgressBar.h"

#include "game/stairs/Climber.h"

#include "engine/core/Mathf.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Image.h"

void RaceProgressBar::Reflect(Engine::Fields<RaceProgressBar>& fields) {
    fields.Name("RaceProgressBar");
    fields.Field("_fillTarget", &RaceProgressBar::_fillTarget);
    fields.Field("_finishLine", &RaceProgressBar::_finishLine);
    fields.Field("_player", &RaceProgressBar::_player);
}

void RaceProgressBar::Update() {
    Engine::Image* fill = _fillTarget.Get();
    const Climber* player = _player.Get();
    const Engine::Transform* finish = _finishLine.Get();
    if (!fill || !player || !finish) return;
    const float start = player->StartingPosition().z;
    // From z 2 to 12 the length is 10: a player at 7 fills 0.5. One at 13 gives 1.1, which the
    // clamp below brings to 1.
    const float length = finish->position().z - start;
    // A finish line level with (or behind) the start leaves nothing to measure: show it full.
    const float progress = length > 0.0f ? (player->transform().position().z - start) / length : 1.0f;
    fill->SetFillAmount(Engine::Mathf::Clamp01(progress));
}
