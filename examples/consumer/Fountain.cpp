/*
 * Launches a set number of pooled coins in bursts with rests between them, steered by a pushdown
 * automaton. Awake builds the pool, the timer and the states, so it must run before Update, which
 * ticks the automaton. The launching state feeds the timer, whose callback launches coins; each
 * expired coin returns to the pool and raises the count that lets the fountain go idle.
 */
#include "Fountain.h"

#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "lib/automaton/pushdown/AutomatonBuilder.h"

#include <cstdio>

void Fountain::Reflect(Engine::Fields<Fountain>& fields) {
    fields.Name("Fountain");
    fields.Field("_coinPrefab", &Fountain::_coinPrefab).Template();
    fields.Field("_coins", &Fountain::_coins);
    fields.Field("_burst", &Fountain::_burst);
    fields.Field("_secondsBetweenCoins", &Fountain::_secondsBetweenCoins);
    fields.Field("_restSeconds", &Fountain::_restSeconds);
}

bool Fountain::idle() const {
    return _automaton && _automaton->CurrentState() == _idle.get();
}

void Fountain::Say(const std::string& line) {
    if (!report) return;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%5.2f s  ", static_cast<double>(Engine::Time::time()));
    report(stamp + line);
}

void Fountain::Awake() {
    // Returned coins are switched off, lent ones on; the pool warns about a coin given back twice.
    _pool = std::make_unique<Brindle::Pools::ComponentPool<Coin>>(_coinPrefab, true, true, true);
    _pool->OnPooled().Subscribe([this](Coin* coin) {
        // The empty check hooks and counts a coin once, however often the event brings it.
        if (!coin->expired) {
            ++_coinsMade;
            coin->expired = [this](Coin& done) {
                ++_returned;
                Say(std::string("coin back to the pool") +
                    (done.poppedIn() ? " (had popped in)" : " (never popped in)"));
                _pool->Return(&done);
            };
        }
    });

    _launchTimer.Call([this] { Launch(); }, _secondsBetweenCoins, 0.0f);

    _idle = std::make_unique<NamedState>(*this, "idle", nullptr);
    _launching = std::make_unique<NamedState>(*this, "launching", [this] {
        _launchTimer.Play();
        _launchTimer.Update(Engine::Time::deltaTime());
    });
    _resting =
        std::make_unique<NamedState>(*this, "resting", [this] { _rested += Engine::Time::deltaTime(); });

    // With 5 coins in bursts of 3, three launch, a rest follows, then two more; no rest follows
    // the last coin, and launching lasts until all 5 are back.
    Brindle::PushdownAutomaton::AutomatonBuilder builder;
    builder.From(_idle.get()).To(_launching.get(), [this] { return _launched < _coins; });
    builder.From(_launching.get())
        .To(_resting.get(), [this] { return _inBurst >= _burst && _launched < _coins; })
        .To(_idle.get(), [this] { return _launched >= _coins && _returned >= _coins; });
    builder.From(_resting.get()).ToPrevious([this] { return _rested >= _restSeconds; });
    _automaton = builder.Build(_idle.get());
}

void Fountain::Launch() {
    // With _burst and _inBurst both 0 this returns before the modulo below could divide by zero.
    if (_inBurst >= _burst || _launched >= _coins) return;
    Coin* coin = _pool->Get();
    // A burst of 3 gives x = -1, 0, 1.
    const float x = static_cast<float>(_launched % _burst) - 1.0f;
    coin->transform().SetLocalPosition(Engine::Vector3(x, 1.0f, 0.0f));
    ++_launched;
    ++_inBurst;
    Say("coin " + std::to_string(_launched) + " launched (" + std::to_string(_pool->Pooled().size()) +
        " out, " + std::to_string(_pool->Returned().size()) + " waiting in the pool)");
}

void Fountain::Update() {
    const auto* before = _automaton->CurrentState();
    _automaton->Tick();
    if (_automaton->CurrentState() == _resting.get() && before != _resting.get()) {
        ++_rests;
        // Cleared on entry, or the next rest would begin with the previous one's time already
        // counted.
        _rested = 0.0f;
    }
    // Without this reset Launch would keep refusing coins after the first rest.
    if (before == _resting.get() && _automaton->CurrentState() == _launching.get()) _inBurst = 0;
}
