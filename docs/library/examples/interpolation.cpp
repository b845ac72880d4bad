// A coin that pops in with a tween, and a timer that takes it away a second later: the whole
// per-frame pattern of the interpolation subsystem in one place.
#include "docs/library/examples/Expect.h"
#include "lib/interpolation/Timer.h"
#include "lib/interpolation/Tween.h"

#include <cstdio>

using Brindle::Interpolation::Timer;
using Brindle::Interpolation::Tween;
using Brindle::Utilities::Ease;

// guide:begin
struct Coin {
    float scale = 0.0f;
    bool shown = true;
    // Tweens and timers are plain members of their owner: no global scheduler runs them.
    Tween<float> pop = Tween<>::Float();
    Timer expiry;

    Coin() {
        pop[0].SetFrom(0.0f).SetTo(1.0f).SetDuration(0.25f).SetEase(Ease::EaseOutBack);
        pop.OnUpdate.Subscribe([this](float value) { scale = value; });
        expiry.Call([this] { shown = false; }, 1.0f, 1, 0.0f); // once, after 1 s
        pop.Play();
        expiry.Play();
    }
    // The owner's Update passes the frame's seconds on (Engine::Time::deltaTime() in a component).
    void Update(float deltaTime) {
        pop.Update(deltaTime);
        expiry.Update(deltaTime);
    }
};
// guide:end

int main() {
    Coin coin;
    float largest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) { // half a second at 60 frames a second
        coin.Update(1.0f / 60.0f);
        if (coin.scale > largest) largest = coin.scale;
    }
    std::printf("after 0.5 s: scale %.2f (overshot to %.2f), playing %d\n", coin.scale, largest,
                coin.pop.IsPlaying());
    Expect(coin.scale == 1.0f && !coin.pop.IsPlaying(), "the tween to end exactly on its To");
    Expect(largest > 1.0f, "EaseOutBack to overshoot before it settles");
    Expect(coin.shown, "the coin to be shown before its second is up");
    for (int frame = 0; frame < 31; ++frame)
        coin.Update(1.0f / 60.0f);
    std::printf("after 1.0 s: shown %d\n", coin.shown);
    Expect(!coin.shown, "the timer to have fired once a second had passed");
}
