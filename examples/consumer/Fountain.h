#pragma once

#include "Coin.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "lib/automaton/pushdown/Automaton.h"
#include "lib/automaton/pushdown/IState.h"
#include "lib/interpolation/Timer.h"
#include "lib/pools/ComponentPool.h"

#include <functional>
#include <memory>
#include <string>

// Launches coins from a pool in bursts, resting between bursts. A pushdown automaton holds the
// three states; resting is entered on top of launching and left back to whatever it interrupted.
class Fountain : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<Fountain>& fields);

    // Receives one line per thing the fountain does.
    std::function<void(const std::string&)> report;

    int launched() const { return _launched; }
    int returned() const { return _returned; }
    int rests() const { return _rests; }
    // Distinct coin objects the pool ever made: fewer than launched once coins are reused.
    int coinsMade() const { return _coinsMade; }
    bool idle() const;

protected:
    void Awake() override;
    void Update() override;

private:
    // A state that names itself in the report and runs the given tick.
    struct NamedState : Brindle::PushdownAutomaton::IState {
        NamedState(Fountain& owner, const char* name, std::function<void()> tick)
            : owner(owner), name(name), tick(std::move(tick)) {}
        void OnEntry() override { owner.Say(std::string("enter ") + name); }
        void OnExit() override {}
        void OnTick() override {
            if (tick) tick();
        }
        Fountain& owner;
        const char* name;
        std::function<void()> tick;
    };

    void Say(const std::string& line);
    void Launch();

    Engine::Ref<Coin> _coinPrefab;
    int _coins = 6;
    int _burst = 3;
    float _secondsBetweenCoins = 0.2f;
    float _restSeconds = 0.5f;

    std::unique_ptr<Brindle::Pools::ComponentPool<Coin>> _pool;
    Brindle::Interpolation::Timer _launchTimer;
    std::unique_ptr<NamedState> _idle, _launching, _resting;
    std::unique_ptr<Brindle::PushdownAutomaton::Automaton> _automaton;
    int _launched = 0;
    int _inBurst = 0;
    int _returned = 0;
    int _rests = 0;
    int _coinsMade = 0;
    float _rested = 0.0f;
};
