#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

class Climber;

namespace Engine {
class Camera;
class MeshRenderer;
class RectTransform;
template <typename T>
struct Fields;
} // namespace Engine

// Keeps a panel drawn over the race view (the place badge) off the racers: it stands at its home
// or at one of `_places` (canvas units from home), and stays where it is until one of `_racers`
// is drawn under it, when it moves to the first of home and `_places` where none is. Its home is
// whatever the layout last gave it, so it follows the screen being turned; a panel outside the
// camera's view (held sideways, on the controls' side) never moves.
class ClearOfRacers : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<ClearOfRacers>& fields);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void MeasureRacers(const Engine::Rect& region);
    bool Covered(const Engine::Rect& at);

    Engine::Ref<Engine::Camera> _camera;
    std::vector<Engine::Ref<Climber>> _racers;
    std::vector<Engine::Vector2> _places;
    // Screen pixels a racer keeps from the panel's edge.
    float _margin = 4.0f;

    Engine::RectTransform* _rect = nullptr;
    // Every mesh drawn for a racer, found once: the racers' parts do not change in a race.
    std::vector<Engine::Ref<Engine::MeshRenderer>> _meshes;
    // Each racer's meshes in `_meshes`, and how far its parts reached on screen from its root
    // when last measured (pixels; negative when unknown).
    struct RacerMeshes {
        Engine::Ref<Climber> racer;
        std::size_t begin = 0, end = 0;
        float reach = -1.0f;
    };
    std::vector<RacerMeshes> _groups;
    // The boxes on screen this frame, in pixels, of the racers near `_region`: the panel at every
    // place it may take.
    std::vector<Engine::Rect> _boxes;
    Engine::Rect _region;
    bool _measured = false;
    static constexpr int kFramesBetweenFullMeasures = 15;
    int _framesSinceAll = kFramesBetweenFullMeasures;
    Engine::Vector2 _home, _placed;
};
