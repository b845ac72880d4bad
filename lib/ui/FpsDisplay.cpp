/*
 * Smooths the frame time in Update and prints its inverse as a rate.
 */
#include "lib/ui/FpsDisplay.h"

#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"

#include <cmath>

namespace Brindle::DebugUtilities {

void FpsDisplay::Reflect(Engine::Fields<FpsDisplay>& fields) {
    fields.Name("FpsDisplay");
    fields.Inherit<LabelGUI>();
}

void FpsDisplay::Update() {
    // An average of 0.020 and a frame of 0.010 give 0.019.
    _deltaTime += (Engine::Time::unscaledDeltaTime() - _deltaTime) * 0.1f;
}

std::string FpsDisplay::Format(float rate) {
    if (!std::isfinite(rate)) return "FPS: --";
    return "FPS: " + std::to_string(std::lround(rate));
}

std::string FpsDisplay::OnPrintMessage() {
    // Before any time is measured this is 1 / 0, infinity, which Format shows as dashes.
    return Format(1.0f / _deltaTime);
}

} // namespace Brindle::DebugUtilities
