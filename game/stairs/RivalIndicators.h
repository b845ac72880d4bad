#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

class Climber;
class Staircase;

namespace Engine {
class Camera;
class RectTransform;
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// Chips at the edge of the race view for rivals the camera does not show: for each of
// `_rivals` its text in `_arrows` (same index, a child of this object's full-screen rectangle,
// coloured in the scene) shows "Max ^ 12" at the top edge for a rival named Max 12 stairs ahead,
// "Max v 5" at the bottom edge for one 5 behind, or "Max < 0" / "Max > 0" at a side for one level
// with the player, and is switched off while the rival's head is in view and once it is through
// the finish. The view is the camera's own viewport (held sideways, only the left of the screen),
// cut at the top of `_viewBottom` (the wheel's panel covers what is below) and at the bottom of
// `_viewTop` (the bar over the top) where they lie across it; stairs are counted along z by
// `_playerStairs`' step.
//
// Each chip goes where its rival's lane meets the edge, kept below `_chipsBelow` (the near-finish
// warning) where it lies across the view, so that it covers no chip whenever it shows; then chips
// on one edge are pushed apart along it, `_chipGap` between them, as far as the edge allows; side
// chips keep out of the top and bottom rows, so no two chips overlap while the view has room for
// them.
class RivalIndicators : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<RivalIndicators>& fields);

    // Whole stairs the rival has climbed beyond the player (negative: it is behind).
    int StairsAhead(const Climber& rival) const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Climber> _player;
    Engine::Ref<Staircase> _playerStairs;
    std::vector<Engine::Ref<Climber>> _rivals;
    std::vector<Engine::Ref<Engine::Text>> _arrows;
    Engine::Ref<Engine::RectTransform> _viewBottom;
    Engine::Ref<Engine::RectTransform> _viewTop;
    Engine::Ref<Engine::RectTransform> _chipsBelow;
    // Canvas units between a chip's side and the edge it sits on.
    float _edgeMargin = 24.0f;
    // Canvas units kept between two chips.
    float _chipGap = 16.0f;
    // Where a climber's head is, above its position.
    Engine::Vector3 _headOffset = Engine::Vector3(0.0f, 0.6f, 0.0f);

    // Found when waking, as an object's transform keeps its kind: no cast per arrow per frame.
    Engine::RectTransform* _area = nullptr;
    std::vector<Engine::Ref<Engine::RectTransform>> _arrowRects;

    // One chip being placed this frame, in screen pixels; chips sort by their edge in this order.
    enum class Edge { Top, Bottom, Left, Right };
    struct Chip {
        std::size_t index;
        Edge edge;
        Engine::Vector2 at;
        Engine::Vector2 half;
    };
    std::vector<Chip> _chips;
    std::string _label;
    // Sorts the chips along one axis (0: x, 1: y) and moves them as little as it takes to keep
    // `gap` between neighbours and their centres within [low + half, high - half].
    static void Spread(Chip* chips, std::size_t count, int axis, float low, float high, float gap);
};
