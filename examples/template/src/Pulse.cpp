#include "Pulse.h"

#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h" // the field table's readers and writers: needed wherever Reflect is defined
#include "lib/interpolation/Ease.h"
#include "lib/interpolation/LoopMode.h"

void Pulse::Reflect(Engine::Fields<Pulse>& fields) {
    fields.Name("Pulse");
    fields.Field("_smallest", &Pulse::_smallest);
    fields.Field("_largest", &Pulse::_largest);
    fields.Field("_secondsEachWay", &Pulse::_secondsEachWay);
}

// Settings are read from the scene before Awake, so the tween is built here, not in a constructor.
void Pulse::Awake() {
    _size[0]
        .SetFrom(_smallest)
        .SetTo(_largest)
        .SetDuration(_secondsEachWay)
        .SetEase(Brindle::Utilities::Ease::EaseInOutQuad)
        .SetLoopMode(Brindle::Interpolation::LoopMode::PingPong)
        .SetLoops(2);
    _size.SetLoop(true);
    _size.OnUpdate.Subscribe(
        [this](float size) { transform().SetLocalScale(Engine::Vector3(size, size, size)); });
    transform().SetLocalScale(Engine::Vector3(_smallest, _smallest, _smallest));
    _size.Play();
}

// The library's tweens run on the time they are given: the component that owns one drives it.
void Pulse::Update() {
    _size.Update(Engine::Time::deltaTime());
}
