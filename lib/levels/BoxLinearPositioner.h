#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Transform.h"
#include "lib/levels/IBox.h"
#include "lib/utilities/Axis.h"
#include "lib/utilities/AxisExtensions.h"

#include <concepts>
#include <ranges>

/// Lines boxes up face to face along one axis, each centred on the line through StartPosition:
/// the first box begins at StartPosition (or is centred on it), and each next one follows after
/// Margin. Sizes are taken as they are; the boxes' rotation and scale are not considered.
class BoxLinearPositioner {
public:
    ///@{
    /// Where the line starts, in world units.
    Engine::Vector3 StartPosition() const { return _startPosition; }
    void SetStartPosition(Engine::Vector3 position) { _startPosition = position; }
    ///@}
    ///@{
    /// True: the first box begins at StartPosition; false: it is centred on it.
    bool StartPositionOutsideFirstBox() const { return _startPositionOutsideFirstBox; }
    void SetStartPositionOutsideFirstBox(bool outside) { _startPositionOutsideFirstBox = outside; }
    ///@}
    ///@{
    /// The axis the boxes follow one another along.
    Brindle::Enums::Axis Direction() const { return _direction; }
    void SetDirection(Brindle::Enums::Axis direction) { _direction = direction; }
    ///@}
    ///@{
    /// The gap between one box and the next, in world units (negative overlaps them).
    float Margin() const { return _margin; }
    void SetMargin(float margin) { _margin = margin; }
    ///@}

    /// Places each box's scene object (components that are IBoxes, as pointers), in order.
    template <std::ranges::input_range Boxes>
    void Arrange(const Boxes& boxes) const {
        auto it = std::ranges::begin(boxes);
        if (it == std::ranges::end(boxes)) return;
        const Engine::Vector3 axis = Brindle::Enums::ToVector3(_direction);
        Engine::Vector3 cursor = _startPosition;
        if (!_startPositionOutsideFirstBox) cursor = cursor - Offset(**it, axis) * 0.5f;
        for (; it != std::ranges::end(boxes); ++it) {
            const auto& box = **it;
            const Engine::Vector3 offset = Offset(box, axis);
            box.transform().SetPosition(cursor + offset * 0.5f);
            cursor = cursor + offset + axis * _margin;
        }
    }

private:
    /// The box's signed extent along the row.
    template <typename Box>
    static Engine::Vector3 Offset(const Box& box, Engine::Vector3 axis) {
        static_assert(std::derived_from<Box, IBox>, "boxes implement IBox");
        return Engine::Vector3::Scale(box.Size(), axis);
    }

    Engine::Vector3 _startPosition;
    bool _startPositionOutsideFirstBox = true;
    Brindle::Enums::Axis _direction = Brindle::Enums::Axis::Forward;
    float _margin = 0.0f;
};
