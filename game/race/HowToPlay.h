#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {
class GameObject;
class RectTransform;
template <typename T>
struct Fields;
} // namespace Engine

// The how-to-play overlay: `_panel` with the game in three steps of one line each, drawn in the
// scene (trace a word, keep a streak, beat the bots to the finish), and a finger (`_finger`) that
// traces a word on the first step's wheel over `_path` (anchored positions, one leg per
// `_secondsPerLeg`, a pause at the end, again and again, in unscaled time). It opens by itself on a player's
// first run (the program sets ShowOnStart from the saved settings) and from the "?" button; Close hides it
// and keeps that it was seen.
class HowToPlay : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<HowToPlay>& fields);

    static inline bool ShowOnStart = false;

    void Open();
    void Close();
    bool IsOpen() const;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::GameObject> _panel;
    Engine::Ref<Engine::RectTransform> _finger;
    std::vector<Engine::Vector2> _path;
    float _secondsPerLeg = 0.45f;
    float _restSeconds = 0.8f;

    float _clock = 0.0f;
};
