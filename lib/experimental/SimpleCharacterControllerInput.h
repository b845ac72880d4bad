#pragma once

#include "engine/reflect/Fields.h"
#include "engine/scene/Ref.h"
#include "lib/controls/ATouchListener.h"

namespace Engine {
class Transform;
}

namespace Brindle::Experimental {

class SimpleCharacterController;

/// Drives the SimpleCharacterController on its object from a touch source: dragging a finger
/// moves a marker (_target, a child of the character without rotation or scale) around the
/// character on the input plane, and the character runs towards the marker, at full speed or at
/// the marker's distance over _maxTargetExtension. The marker is hidden while no finger is down.
/// Without a controller or a marker it logs one error when it wakes and ignores touches.
class SimpleCharacterControllerInput : public Controls::ATouchListener {
public:
    /// The field table (type "SimpleCharacterControllerInput"): the settings `_inputPlaneOrigin`,
    /// `_stopOnTouchUp`, `_target`, `_useMaxTargetExtension`, `_maxTargetExtension`, `_sensitivity`,
    /// `_startMovingOnTouchDown`; and those of ATouchListener.
    static void Reflect(Engine::Fields<SimpleCharacterControllerInput>& fields);

protected:
    void Awake() override;
    void OnDisable() override;
    void TouchDown() override;
    void TouchMoved() override;
    void TouchUp() override;

private:
    bool Ready() const;
    void MoveTowardsMarker(float speed);

    Engine::Ref<Engine::Transform> _inputPlaneOrigin;
    bool _stopOnTouchUp = true;
    Engine::Ref<Engine::Transform> _target;
    bool _useMaxTargetExtension = false;
    float _maxTargetExtension = 1.0f;
    float _sensitivity = 1.0f;
    bool _startMovingOnTouchDown = false;
    SimpleCharacterController* _controller = nullptr;
};

} // namespace Brindle::Experimental
