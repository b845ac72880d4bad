#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Climber;

namespace Engine {
class Image;
class Transform;
template <typename T>
struct Fields;
} // namespace Engine

// Fills an image with the player's progress along z from its start to the finish line, 0..1.
class RaceProgressBar : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<RaceProgressBar>& fields);

protected:
    void Update() override;

private:
    Engine::Ref<Engine::Image> _fillTarget;
    Engine::Ref<Engine::Transform> _finishLine;
    Engine::Ref<Climber> _player;
};
