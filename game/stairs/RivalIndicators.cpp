/*
 * Once a frame this projects each rival's head to the screen, switches its chip on or off, and
 * places the chips of rivals out of view. LateUpdate works in screen pixels throughout: it cuts
 * the view down by the panels, gathers one Chip per hidden rival in _chips, sorts them by edge,
 * lets Spread part them, and turns the results into canvas units only at the end. Awake must have
 * run first, as it finds the rectangles that LateUpdate measures and moves. Rivals, arrows and
 * their rectangles are matched by index.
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
#include <charconv>
#include <cmath>
#include <cstdlib>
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
    fields.Field("_chipsBelow", &RivalIndicators::_chipsBelow);
    fields.Field("_edgeMargin", &RivalIndicators::_edgeMargin);
    fields.Field("_chipGap", &RivalIndicators::_chipGap);
    fields.Field("_headOffset", &RivalIndicators::_headOffset);
}

void RivalIndicators::Awake() {
    if (!_camera) _camera = Engine::Camera::main();
    // A mismatch is only logged: LateUpdate pairs rivals with arrows up to the end of the shorter
    // list.
    if (_arrows.size() != _rivals.size())
        Engine::Debug::LogWarning("RivalIndicators \"" + name() + "\" has " + std::to_string(_rivals.size()) +
                                  " rivals but " + std::to_string(_arrows.size()) + " arrows");
    // Null when this object has no RectTransform; LateUpdate then returns at once and the chips
    // stay switched off.
    _area = dynamic_cast<Engine::RectTransform*>(&transform());
    _arrowRects.clear();
    for (const auto& arrow : _arrows) {
        Engine::Text* text = arrow.Get();
        // A missing text still gets an entry, so that indexes here match those of _arrows.
        _arrowRects.emplace_back(text ? dynamic_cast<Engine::RectTransform*>(&text->transform()) : nullptr);
        if (text) {
            text->Reserve(32);
            text->gameObject().SetActive(false);
        }
    }
    _chips.clear();
    _chips.reserve(_rivals.size());
    _label.reserve(32);
}

int RivalIndicators::StairsAhead(const Climber& rival) const {
    const Climber* player = _player.Get();
    if (!player) return 0;
    const Staircase* stairs = _playerStairs.Get();
    // The fallback of 0.5 also keeps the division below from meeting a zero or negative step.
    const float step = stairs && stairs->StairsOffset().z > 0.0f ? stairs->StairsOffset().z : 0.5f;
    // Each climb is measured from the climber's own start, so different starting places do not
    // count as a lead. With a step of 0.5, a rival 6.2 along and a player 3 along differ by 3.2,
    // or 6.4 steps, which rounds to 6.
    const float rivalClimbed = rival.transform().position().z - rival.StartingPosition().z;
    const float playerClimbed = player->transform().position().z - player->StartingPosition().z;
    return static_cast<int>(std::lround((rivalClimbed - playerClimbed) / step));
}

void RivalIndicators::Spread(Chip* chips, std::size_t count, int axis, float low, float high, float gap) {
    auto along = [axis](Chip& c) -> float& { return axis == 0 ? c.at.x : c.at.y; };
    auto halfOf = [axis](const Chip& c) { return axis == 0 ? c.half.x : c.half.y; };
    // An insertion sort in place: the lists are short, and chips at equal places keep their order.
    for (std::size_t i = 1; i < count; ++i)
        for (std::size_t k = i; k > 0 && along(chips[k]) < along(chips[k - 1]); --k)
            std::swap(chips[k], chips[k - 1]);
    // The first pass only pushes chips up from low, the second only pulls them down from high.
    // With low 0, high 100, halves of 10 and a gap of 5, centres 80, 85, 90 become 80, 105, 130
    // and then 40, 65, 90. As the pull comes last, chips that cannot all fit run out past low,
    // while high and the gaps still hold.
    for (std::size_t i = 0; i < count; ++i) {
        const float least = i == 0 ? low + halfOf(chips[0])
                                   : along(chips[i - 1]) + halfOf(chips[i - 1]) + halfOf(chips[i]) + gap;
        along(chips[i]) = std::max(along(chips[i]), least);
    }
    for (std::size_t i = count; i-- > 0;) {
        const float most = i + 1 == count
                               ? high - halfOf(chips[i])
                               : along(chips[i + 1]) - halfOf(chips[i + 1]) - halfOf(chips[i]) - gap;
        along(chips[i]) = std::min(along(chips[i]), most);
    }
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
        // Clamped, so that a panel taller than the view leaves it empty instead of upside down.
        // The top is cut after this and against the raised bottom, which keeps bottom <= top.
        if (across(r)) bottom = Engine::Mathf::Clamp(r.y + r.height, bottom, top);
    }
    if (const Engine::RectTransform* panel = _viewTop.Get()) {
        const Engine::Rect r = panel->worldRect();
        if (across(r)) top = Engine::Mathf::Clamp(r.y, bottom, top);
    }
    // Screen pixels to this rectangle's units, from its lower-left corner.
    const Engine::Rect world = area->worldRect();
    const Engine::Rect local = area->rect();
    // Pixels per canvas unit: a rectangle 540 units wide that covers 1080 pixels gives 2, so a
    // margin of 24 units becomes 48 pixels. An empty rectangle falls back to 1, as this is divided
    // by later.
    const float perUnit = local.width > 0.0f && world.width > 0.0f ? world.width / local.width : 1.0f;
    // The chips of rivals ahead stand below the warning, which shows over the view at times.
    float chipsTop = top;
    if (const Engine::RectTransform* panel = _chipsBelow.Get()) {
        const Engine::Rect r = panel->worldRect();
        if (across(r)) chipsTop = Engine::Mathf::Clamp(r.y, bottom, top);
    }
    const float margin = _edgeMargin * perUnit;
    const float gap = _chipGap * perUnit;
    // One camera for every rival this frame: its matrices are made once, not twice per rival.
    const Engine::Camera::Projection projection = camera->CurrentProjection();

    _chips.clear();
    for (std::size_t i = 0; i < _rivals.size() && i < _arrows.size(); ++i) {
        Engine::Text* arrow = _arrows[i].Get();
        const Climber* rival = _rivals[i].Get();
        if (!arrow) continue;
        if (!rival || rival->FinishLineReached()) {
            if (arrow->gameObject().activeSelf()) arrow->gameObject().SetActive(false);
            continue;
        }
        const Engine::Vector3 p = projection.WorldToScreenPoint(rival->transform().position() + _headOffset);
        // A point behind the camera can still project inside the view, hence the test on z.
        const bool inView = p.z > 0.0f && p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
        // The chip must be on exactly when the head is out of view, so equal values mean it has to
        // be flipped; otherwise it is left alone.
        if (arrow->gameObject().activeSelf() == inView) arrow->gameObject().SetActive(!inView);
        if (inView) continue;
        const int ahead = StairsAhead(*rival);
        // Its lane as seen at the player's depth: a rival far behind may be behind the camera,
        // where its own projection comes out mirrored.
        float laneX = p.x;
        if (const Climber* player = _player.Get()) {
            Engine::Vector3 lane = player->transform().position() + _headOffset;
            lane.x = rival->transform().position().x + _headOffset.x;
            laneX = projection.WorldToScreenPoint(lane).x;
        }
        const Engine::RectTransform* rect = i < _arrowRects.size() ? _arrowRects[i].Get() : nullptr;
        const Engine::Rect size = rect ? rect->rect() : Engine::Rect();
        const Engine::Vector2 half(size.width * 0.5f * perUnit, size.height * 0.5f * perUnit);
        // The place is the chip's centre. Its y is filled in by whichever branch below applies.
        Chip chip{i, Edge::Top, Engine::Vector2(laneX, 0.0f), half};
        char sign = '^';
        if (ahead > 0) {
            chip.at.y = chipsTop - margin - half.y;
        } else if (ahead < 0) {
            sign = 'v';
            chip.edge = Edge::Bottom;
            chip.at.y = bottom + margin + half.y;
        } else {
            const bool onLeft = laneX < (left + right) * 0.5f;
            sign = onLeft ? '<' : '>';
            chip.edge = onLeft ? Edge::Left : Edge::Right;
            chip.at.x = onLeft ? left + margin + half.x : right - margin - half.x;
            // This height may lie outside the view; Spread brings it into the side's range.
            chip.at.y = p.y;
        }
        _label.clear();
        (((_label += rival->gameObject().name()) += ' ') += sign) += ' ';
        // Room for any 32-bit count. std::to_chars writes no terminating zero, so the digits are
        // appended by their range.
        char digits[12];
        const auto written = std::to_chars(digits, digits + sizeof digits, std::abs(ahead));
        _label.append(digits, written.ptr);
        arrow->SetText(_label);
        _chips.push_back(chip);
    }

    // Edge by edge, the chips pushed apart along it. Side chips keep clear of the top and bottom
    // rows, where the chips of rivals ahead and behind run.
    for (std::size_t i = 1; i < _chips.size(); ++i)
        for (std::size_t k = i; k > 0 && _chips[k].edge < _chips[k - 1].edge; --k)
            std::swap(_chips[k], _chips[k - 1]);
    // Each turn takes one run of chips sharing an edge, [first, end), which the sort above made
    // contiguous.
    for (std::size_t first = 0; first < _chips.size();) {
        std::size_t end = first;
        while (end < _chips.size() && _chips[end].edge == _chips[first].edge)
            ++end;
        const Edge edge = _chips[first].edge;
        if (edge == Edge::Top || edge == Edge::Bottom) {
            // Too many for one row along the edge (a narrow view, large text): every second
            // chip, in order along it, takes a row further in.
            float needed = 0.0f, row = 0.0f;
            for (std::size_t k = first; k < end; ++k) {
                // Three chips 200 wide with gaps of 10 need 620, so a view 600 wide with margins
                // of 20, leaving 560, makes them split.
                needed += 2.0f * _chips[k].half.x + (k > first ? gap : 0.0f);
                row = std::max(row, 2.0f * _chips[k].half.y + gap);
            }
            std::size_t split = end;
            if (end - first > 1 && needed > right - left - 2.0f * margin) {
                // Sorted along x first, so that the chips taken for the inner row alternate with
                // those that stay, and each row has about half the crowding.
                for (std::size_t i = first + 1; i < end; ++i)
                    for (std::size_t k = i; k > first && _chips[k].at.x < _chips[k - 1].at.x; --k)
                        std::swap(_chips[k], _chips[k - 1]);
                const float outer = _chips[first].at.y;
                // Inward is down from the top edge and up from the bottom one.
                for (std::size_t k = first; k < end; ++k)
                    if ((k - first) % 2 == 1) _chips[k].at.y += edge == Edge::Top ? -row : row;
                std::stable_partition(_chips.begin() + static_cast<std::ptrdiff_t>(first),
                                      _chips.begin() + static_cast<std::ptrdiff_t>(end),
                                      [outer](const Chip& c) { return c.at.y == outer; });
                split = first;
                while (split < end && _chips[split].at.y == outer)
                    ++split;
            }
            // Without a split, split equals end and this call takes the whole run.
            Spread(&_chips[first], split - first, 0, left + margin, right - margin, gap);
            if (split < end) Spread(&_chips[split], end - split, 0, left + margin, right - margin, gap);
        } else {
            float row = 0.0f;
            for (std::size_t k = first; k < end; ++k)
                row = std::max(row, 2.0f * _chips[k].half.y + gap);
            // One row's height is left free at each end, judged by the tallest side chip. With
            // bottom 0, chipsTop 1000, margin 20, a half height of 30 and a gap of 10, row is 70
            // and the range 90 to 910.
            float low = bottom + margin + row, high = chipsTop - margin - row;
            // A view too low for both rows would turn the range inside out, so it shrinks to a
            // point midway.
            if (low > high) low = high = (bottom + chipsTop) * 0.5f;
            Spread(&_chips[first], end - first, 1, low, high, gap);
        }
        first = end;
    }

    // Sorting has shuffled the chips, so each finds its rectangle through the index it was given.
    for (const Chip& chip : _chips) {
        if (Engine::RectTransform* rect = _arrowRects[chip.index].Get()) {
            // Each setter lays the chip out again; the anchors are set once, the place each frame.
            const Engine::Vector2 corner(0.0f, 0.0f);
            // Both anchors sit in the lower-left corner because the position below is measured
            // from there.
            if (rect->anchorMin() != corner) rect->SetAnchorMin(corner);
            if (rect->anchorMax() != corner) rect->SetAnchorMax(corner);
            rect->SetAnchoredPosition(
                Engine::Vector2((chip.at.x - world.x) / perUnit, (chip.at.y - world.y) / perUnit));
        }
    }
}
