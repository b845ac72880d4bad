#pragma once

#include "engine/reflect/Fields.h"
#include "engine/scene/Behaviour.h"
#include "lib/interpolation/Tween.h"

#include <functional>

// A coin that pops in with a tween each time its pool lends it, and says when its time is up.
class Coin : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<Coin>& fields);

    // Set by whoever lends the coin; called once per loan, when the lifetime is over.
    std::function<void(Coin&)> expired;
    // The tween has brought the coin to full size during this loan.
    bool poppedIn() const { return _poppedIn; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    float _popSeconds = 0.25f;
    float _lifetime = 1.0f;

    Brindle::Interpolation::Tween<float> _pop = Brindle::Interpolation::Tween<>::Float();
    float _age = 0.0f;
    bool _poppedIn = false;
    bool _told = false;
};
