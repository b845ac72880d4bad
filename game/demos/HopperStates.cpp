/*
 * Moves the hopper and decides when each state ends. Every state adds up frame time in _elapsed
 * from its entry and sets a trigger once its time is over; the context's edges decide what
 * follows. Running writes x and z and hopping writes y, so neither disturbs the other's axes.
 */
#include "game/demos/HopperStates.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"
#include "lib/automaton/AEnumContext.h"

#include <cmath>

void HopperState::Reflect(Engine::Fields<HopperState>& fields) {
    fields.Name("HopperState");
}

void HopperState::OnEntry() {
    _elapsed = 0.0f;
}

void HopperRest::Reflect(Engine::Fields<HopperRest>& fields) {
    fields.Name("HopperRest");
    fields.Field("_restSeconds", &HopperRest::_restSeconds);
}

void HopperRest::OnTick() {
    _elapsed += Engine::Time::deltaTime();
    if (_elapsed >= _restSeconds) SetTrigger(HopperTrigger::Go);
}

void HopperRun::Reflect(Engine::Fields<HopperRun>& fields) {
    fields.Name("HopperRun");
    fields.Field("_runSeconds", &HopperRun::_runSeconds);
    fields.Field("_radius", &HopperRun::_radius);
    fields.Field("_degreesPerSecond", &HopperRun::_degreesPerSecond);
}

void HopperRun::OnEntry() {
    // Clears _elapsed; without this call a second run would end on its first tick.
    HopperState::OnEntry();
    ++_runs;
}

void HopperRun::OnTick() {
    const float dt = Engine::Time::deltaTime();
    _elapsed += dt;
    // The angle is kept between runs, so the next run goes on from where the last one stopped.
    _angle += _degreesPerSecond * dt;
    const float radians = _angle * Engine::Mathf::Deg2Rad;
    Engine::Vector3 p = transform().position();
    p.x = _radius * std::sin(radians);
    p.z = _radius * std::cos(radians);
    transform().SetPosition(p);
    // Runs are counted on entry, so run 1 ends with Stop and run 2 with Hop.
    if (_elapsed >= _runSeconds) SetTrigger(_runs % 2 == 0 ? HopperTrigger::Hop : HopperTrigger::Stop);
}

void HopperHop::Reflect(Engine::Fields<HopperHop>& fields) {
    fields.Name("HopperHop");
    fields.Field("_hopSeconds", &HopperHop::_hopSeconds);
    fields.Field("_height", &HopperHop::_height);
}

void HopperHop::OnTick() {
    _elapsed += Engine::Time::deltaTime();
    const float t = _elapsed / _hopSeconds;
    Engine::Vector3 p = transform().position();
    // A parabola that is zero at both ends: at t = 0.5 with height 1.2 it gives 4 * 1.2 * 0.25 =
    // 1.2.
    p.y = t >= 1.0f ? 0.0f : 4.0f * _height * t * (1.0f - t);
    transform().SetPosition(p);
    if (t >= 1.0f) SetTrigger(HopperTrigger::Land);
}

void HopperHop::OnExit() {
    Engine::Vector3 p = transform().position();
    p.y = 0.0f;
    transform().SetPosition(p);
}
