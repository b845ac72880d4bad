/*
 * After the frame's movement, rivals' heads are projected to screen pixels and tested against a
 * view rectangle that two panels may narrow from below and above. A rival inside it has its text
 * switched off. For one outside, the stair difference to the player picks the label and the edge,
 * and the chosen pixel is converted to this rectangle's units before it is written. Awake() has to
 * run first, because it finds the camera, this object's rectangle and the arrow rectangles that
 * the frame step reads by index.
 */
#include "game/stairs/RivalIndicators.h"

#include "game/stairs/Climber.h"
#include "game/stairs/Staircase.h"

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

void RivalIndicators::Reflect(Engine::Fields<RivalIndicators>& fields) {
    fields.Name("RivalIndicators");
    fields.Field("_camera", &RivalIndicators::_camera);
    fields.Field("_player", &RivalIndicators::_player);
    fields.Field("_playerStairs", &RivalIndicators::_playerStairs);
    fields.Field("_rivals", &RivalIndicators::_rivals);
    fields.Field("_arrows", &RivalIndicators::_arrows);
    fields.Field("_viewBottom", &RivalIndicators::_viewBottom);
    fields.Field("_viewTop", &RivalIndicators::_viewTop);
    fields.Field("_edgeMargin", &RivalIndicators::_edgeMargin);
    fields.Field("_headOffset", &RivalIndicators::_headOffset);
}

void RivalIndicators::Awake() {
    // A camera set in the scene wins; the main camera only fills an empty reference.
    if (!_camera) _camera = Engine::Camera::main();
    // A mismatch is only reported. LateUpdate() stops at the shorter list, so with 3 rivals and 2
    // arrows the third rival gets no arrow.
    if (_arrows.size() != _rivals.size())
        Engine::Debug::LogWarning("RivalIndicators \"" + name() + "\" has " + std::to_string(_rivals.size()) +
                                  " rivals but " + std::to_string(_arrows.size()) + " arrows");
    // Null when this object has a plain transform; LateUpdate() then returns early and the arrows
    // stay off.
    _area = dynamic_cast<Engine::RectTransform*>(&transform());
    _arrowRects.clear();
    for (const auto& arrow : _arrows) {
        Engine::Text* text = arrow.Get();
        // A missing arrow still gets an empty entry, so that index i means the same arrow in both
        // lists.
        _arrowRects.emplace_back(text ? dynamic_cast<Engine::RectTransform*>(&text->transform()) : nullptr);
        if (text) text->gameObject().SetActive(false);
    }
}

int RivalIndicators::StairsAhead(const Climber& rival) const {
    const Climber* player = _player.Get();
    // Without a player every rival counts as level, so its arrow goes to a side edge.
    if (!player) return 0;
    const Staircase* stairs = _playerStairs.Get();
    // A missing staircase or a step that is not above zero falls back to 0.5, which also keeps the
    // division below from dividing by zero.
    const float step = stairs && stairs->StairsOffset().z > 0.0f ? stairs->StairsOffset().z : 0.5f;
    // Each climb is measured from that climber's own start, so a different starting z is not
    // counted as a lead.
    const float rivalClimbed = rival.transform().position().z - rival.StartingPosition().z;
    const float playerClimbed = player->transform().position().z - player->StartingPosition().z;
    // Rounds to the nearest stair: climbs of 3.2 and 2.0 with a step of 0.5 give 1.2 / 0.5 = 2.4,
    // so 2. Less than half a stair either way is level.
    return static_cast<int>(std::lround((rivalClimbed - playerClimbed) / step));
}

// After the climbers and the camera have moved this frame.
void RivalIndicators::LateUpdate() {
    const Engine::Camera* camera = _camera.Get();
    const Engine::RectTransform* area = _area;
    if (!camera || !area) return;
    // The race view: the camera's part of the screen, less the panels drawn over it.
    const Engine::Rect view = camera->pixelRect();
    const float left = view.x, right = view.x + view.width;
    float bottom = view.y, top = view.y + view.height;
    auto across = [&](const Engine::Rect& r) { return r.x < right && r.x + r.width > left; };
    if (const Engine::RectTransform* panel = _viewBottom.Get()) {
        const Engine::Rect r = panel->worldRect();
        // With a view from 0 to 1000 and a panel covering 0 to 300, the bottom becomes 300. The
        // clamp keeps it within the view even for a panel that is taller.
        if (across(r)) bottom = Engine::Mathf::Clamp(r.y + r.height, bottom, top);
    }
    if (const Engine::RectTransform* panel = _viewTop.Get()) {
        const Engine::Rect r = panel->worldRect();
        // Clamped against the bottom already raised above, so the two edges can meet but not
        // cross.
        if (across(r)) top = Engine::Mathf::Clamp(r.y, bottom, top);
    }
    // Screen pixels to this rectangle's units, from its lower-left corner.
    const Engine::Rect world = area->worldRect();
    const Engine::Rect local = area->rect();
    // The width ratio serves both axes. A rectangle 720 units wide shown over 1080 pixels gives
    // 1.5, so a margin of 70 units becomes 105 pixels. A zero width falls back to 1.
    const float perUnit = local.width > 0.0f && world.width > 0.0f ? world.width / local.width : 1.0f;
    const float margin = _edgeMargin * perUnit;
    // One camera for every rival this frame: its matrices are made once, not twice per rival.
    const Engine::Camera::Projection projection = camera->CurrentProjection();

    for (std::size_t i = 0; i < _rivals.size() && i < _arrows.size(); ++i) {
        Engine::Text* arrow = _arrows[i].Get();
        const Climber* rival = _rivals[i].Get();
        if (!arrow) continue;
        if (!rival) {
            arrow->gameObject().SetActive(false);
            continue;
        }
        const Engine::Vector3 p = projection.WorldToScreenPoint(rival->transform().position() + _headOffset);
        // The depth test is needed because a point behind the camera can still project to a pixel
        // inside the view.
        const bool inView = p.z > 0.0f && p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
        arrow->gameObject().SetActive(!inView);
        if (inView) continue;
        const int ahead = StairsAhead(*rival);
        // Its lane as seen at the player's depth: a rival far behind may be behind the camera,
        // where its own projection comes out mirrored.
        float laneX = p.x;
        if (const Climber* player = _player.Get()) {
            // Height and depth come from the player and only x from the rival, so the projected
            // point keeps to the rival's lane.
            Engine::Vector3 lane = player->transform().position() + _headOffset;
            lane.x = rival->transform().position().x + _headOffset.x;
            laneX = projection.WorldToScreenPoint(lane).x;
        }
        Engine::Vector2 at(Engine::Mathf::Clamp(laneX, left + margin, right - margin), 0.0f);
        std::string label;
        if (ahead > 0) {
            label = "^ " + std::to_string(ahead);
            at.y = top - margin;
        } else if (ahead < 0) {
            label = "v " + std::to_string(-ahead);
            at.y = bottom + margin;
        } else {
            const bool onLeft = laneX < (left + right) * 0.5f;
            label = onLeft ? "< 0" : "> 0";
            // A level rival replaces the lane's x with a side edge and keeps its own projected
            // height, held within the margins.
            at.x = onLeft ? left + margin : right - margin;
            at.y = Engine::Mathf::Clamp(p.y, bottom + margin, top - margin);
        }
        arrow->SetText(label);
        // An arrow without a rectangle still gets its label, but is not moved.
        if (Engine::RectTransform* rect = i < _arrowRects.size() ? _arrowRects[i].Get() : nullptr) {
            // Each setter lays the arrow out again; the anchors are set once, the place each frame.
            const Engine::Vector2 corner(0.0f, 0.0f);
            if (rect->anchorMin() != corner) rect->SetAnchorMin(corner);
            if (rect->anchorMax() != corner) rect->SetAnchorMax(corner);
            // With both anchors in the lower-left corner the position counts from there: pixel
            // 600, with the area starting at 0 and 1.5 pixels per unit, becomes 400.
            rect->SetAnchoredPosition(
                Engine::Vector2((at.x - world.x) / perUnit, (at.y - world.y) / perUnit));
        }
    }
}
