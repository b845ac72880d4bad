#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
class MeshRenderer;
template <typename T>
struct Fields;
} // namespace Engine

class StaircaseTheme;

// One stair piece: a scene object whose child, the container, holds the visible step. The piece
// is told to show (Spawn) or hide (Despawn) after a delay; the concrete class fills in the hooks.
//
// Per frame: OnAnimationUpdate always runs first. Then, if an action is pending and the seconds
// counted since the call have reached its delay, the action runs (a show first takes the theme's
// next material for the renderer, when both are set) and the piece goes idle; otherwise the
// frame's seconds are counted. So a delay of 0 runs at the first frame after the call, and
// Spawn(0.35) at 0.1 s frames at the fifth.
//
// A piece that was never told anything hides its container at its first frame; pooled pieces are
// told to spawn before theirs. Once idle with its animation over, a piece leaves the frame until
// it is told to show or hide again, so the finished steps of a long race cost the frame nothing.
class AStair : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<AStair>& fields);

    // Hides the container at once and shows the step `delay` seconds from now; replaces whatever
    // was pending.
    void Spawn(float delay);
    // Shows the container at once and hides the step `delay` seconds from now; replaces whatever
    // was pending.
    void Despawn(float delay);

    // Does at start-up what the first show would otherwise do in a frame (the theme's materials).
    void Prepare();
    // Hides the container now, with nothing pending: a piece made ahead waits in its pool with
    // its step hidden, so lending it later switches on no step only for Spawn to hide it again.
    void Stow();

    // No action pending.
    bool Idle() const { return _secondsPassed < 0.0f; }
    // The pending action, or the last one once idle: a show (true) or a hide, and its delay.
    bool Spawning() const { return _spawn; }
    float Delay() const { return _delay; }

protected:
    // Make the step visible and animate it in.
    virtual void OnSpawn() = 0;
    // Make the step invisible.
    virtual void OnDespawn() = 0;
    // Advance the piece's own animation by one frame; runs every frame, idle or not, until the
    // piece is idle with Animating() false: then the piece sleeps until its next Spawn or Despawn.
    virtual void OnAnimationUpdate() = 0;
    // The piece's own animation still has frames to run.
    virtual bool Animating() const = 0;

    void Update() final;

    // Switches the container, if the piece has one.
    void SetContainerActive(bool active);

    // Settings
    Engine::Ref<Engine::GameObject> _stairContainer;

private:
    Engine::Ref<Engine::MeshRenderer> _stairRenderer;
    Engine::Ref<StaircaseTheme> _theme;

    // State
    float _delay = 0.0f;
    float _secondsPassed = 0.0f; // negative: idle
    bool _spawn = false;
};
