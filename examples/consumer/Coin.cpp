#include "Coin.h"

#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "lib/interpolation/Ease.h"

void Coin::Reflect(Engine::Fields<Coin>& fields) {
    fields.Name("Coin");
    fields.Field("_popSeconds", &Coin::_popSeconds);
    fields.Field("_lifetime", &Coin::_lifetime);
}

// A pooled coin is switched on again for every loan, so each loan starts here.
void Coin::OnEnable() {
    _age = 0.0f;
    _poppedIn = false;
    _told = false;
    _pop = Brindle::Interpolation::Tween<>::Float();
    _pop[0]
        .SetFrom(0.0f)
        .SetTo(1.0f)
        .SetDuration(_popSeconds)
        .SetEase(Brindle::Utilities::Ease::EaseOutCubic);
    _pop.OnUpdate.Subscribe([this](float size) {
        transform().SetLocalScale(Engine::Vector3(size, size, size));
        if (size >= 1.0f) _poppedIn = true;
    });
    transform().SetLocalScale(Engine::Vector3(0.0f, 0.0f, 0.0f));
    _pop.Play();
}

void Coin::Update() {
    // The library's tweens and timers run on the time they are given, so the owner drives them.
    _pop.Update(Engine::Time::deltaTime());
    _age += Engine::Time::deltaTime();
    if (_age >= _lifetime && !_told) {
        _told = true;
        if (expired) expired(*this);
    }
}
