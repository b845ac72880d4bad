#pragma once

#include "game/demos/HopperTrigger.h"
#include "lib/automaton/AEnumContextState.h"

#include <string>

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

// The hopper's three states, each a component beside the HopperContext. Each counts the
// seconds since it was entered.
class HopperState : public Brindle::Automaton::AEnumContextState<HopperTrigger> {
public:
    static void Reflect(Engine::Fields<HopperState>& fields);
    virtual const char* Label() const = 0;
    void OnEntry() override;

protected:
    float _elapsed = 0.0f;
};

// Stands still, then runs.
class HopperRest final : public HopperState {
public:
    static void Reflect(Engine::Fields<HopperRest>& fields);
    const char* Label() const override { return "Resting"; }
    void OnTick() override;

private:
    float _restSeconds = 0.8f;
};

// Runs around a circle, then rests; every second run ends in a hop instead.
class HopperRun final : public HopperState {
public:
    static void Reflect(Engine::Fields<HopperRun>& fields);
    const char* Label() const override { return "Running"; }
    void OnEntry() override;
    void OnTick() override;

private:
    float _runSeconds = 1.6f;
    float _radius = 1.5f;
    float _degreesPerSecond = 120.0f;
    float _angle = 0.0f;
    int _runs = 0;
};

// Jumps in an arc, then lands and rests. Entered from any state (Space).
class HopperHop final : public HopperState {
public:
    static void Reflect(Engine::Fields<HopperHop>& fields);
    const char* Label() const override { return "Hopping"; }
    void OnExit() override;
    void OnTick() override;

private:
    float _hopSeconds = 0.6f;
    float _height = 1.2f;
};
