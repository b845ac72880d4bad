#pragma once

#include "lib/ui/LabelGUI.h"

#include <string>

namespace Brindle::DebugUtilities {

/// Shows the frame rate ("FPS: 60") from an exponential moving average of the unscaled frame time,
/// weight 0.1 on the newest frame, so time scaling does not change it.
class FpsDisplay : public LabelGUI {
public:
    /// The field table (type "FpsDisplay"): those of LabelGUI.
    static void Reflect(Engine::Fields<FpsDisplay>& fields);

    /// "FPS: " and the rate rounded to a whole number ("--" before any frame has taken time).
    static std::string Format(float rate);
    /// The text of Format for the smoothed rate.
    std::string OnPrintMessage() override;

    /// The moving average of the unscaled frame time, in seconds.
    float smoothedDeltaTime() const { return _deltaTime; }

protected:
    void Update() override;

private:
    float _deltaTime = 0.0f;
};

} // namespace Brindle::DebugUtilities
