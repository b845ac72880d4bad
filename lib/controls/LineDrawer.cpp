/*
 * Turns a drag into a line of points on a plane. TouchDown starts the line, TouchMoved extends it
 * and TouchUp simplifies and announces it; _initialized makes that ending happen once, whether the
 * touch was lifted or the length limit was reached. The drawn line has a live end that follows the
 * touch, while _linePoints receives only points far enough apart.
 */
#include "lib/controls/LineDrawer.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/services/LineUtility.h"
#include "lib/extensions/CameraExtensions.h"

#include <algorithm>

namespace Brindle::Miscellaneous {

using Engine::Vector3;

void LineDrawer::Reflect(Engine::Fields<LineDrawer>& fields) {
    fields.Inherit<Brindle::Controls::ATouchListener>();
    fields.Name("LineDrawer");
    fields.Field("_minPointsDistance", &LineDrawer::_minPointsDistance);
    fields.Field("_maxLineLength", &LineDrawer::_maxLineLength);
    fields.Field("_simplifyTollerance", &LineDrawer::_simplifyTollerance);
    fields.Field("_inputPlaneNormal", &LineDrawer::_inputPlaneNormal);
    fields.Field("_inputPlaneDistance", &LineDrawer::_inputPlaneDistance);
    fields.Field("_hideLineOnTouchUp", &LineDrawer::_hideLineOnTouchUp);
}

void LineDrawer::SetMaxLineLength(float value) {
    // A negative limit becomes 0. Even then one segment can be added, since TouchMoved ends the
    // line only when the length is above the limit.
    _maxLineLength = std::max(0.0f, value);
}

void LineDrawer::Awake() {
    ATouchListener::Awake();
    _line = GetComponent<Engine::LineRenderer>();
    if (Engine::LineRenderer* line = _line.Get())
        line->SetEnabled(!_hideLineOnTouchUp);
    else
        Engine::Debug::LogError(gameObject().name() +
                                ": this LineDrawer has no LineRenderer to show its lines");
    // Normalized so that the field may hold a direction of any length.
    _inputPlane = Engine::Plane(_inputPlaneNormal.normalized(), _inputPlaneDistance);
}

bool LineDrawer::Project(Vector3& point) const {
    // Set before the early return, so a caller gets the origin along with false when there is no
    // manager or camera.
    point = Vector3::zero();
    const Brindle::Controls::TouchManager* manager = TouchManager();
    const Engine::Camera* camera = manager ? manager->Camera() : nullptr;
    if (!camera) return false;
    const Engine::Vector2 pixel = manager->CurrentPixelPosition();
    return Brindle::Extensions::CameraExtensions::ScreenToPlanePoint(*camera, Vector3(pixel.x, pixel.y, 0.0f),
                                                                     _inputPlane, point);
}

void LineDrawer::TouchDown() {
    _linePoints.clear();
    _currentLength = 0.0f;
    _initialized = true;
    Vector3 hit;
    if (!Project(hit)) {
        Engine::Debug::LogWarning("Invalid line input data.");
        return;
    }
    _previousLinePoint = hit;
    _linePoints.push_back(hit);
    if (Engine::LineRenderer* line = _line.Get()) {
        // Two points from the start: the first stays fixed, the second is the live end that
        // TouchMoved drags along.
        line->SetPositionCount(2);
        line->SetPosition(0, hit);
        line->SetPosition(1, hit);
        line->SetEnabled(true);
    }
    OnBeginLine.Invoke();
}

void LineDrawer::TouchMoved() {
    // Tested before this move is added, so the last segment may overshoot: with a limit of 10, a
    // length of 9.8 still accepts 0.5 and reaches 10.3, and the next move ends the line. Further
    // moves of that touch also stop here, where TouchUp does nothing.
    if (_currentLength > _maxLineLength) {
        TouchUp();
        return;
    }
    Vector3 hit;
    if (!Project(hit)) return;
    Engine::LineRenderer* line = _line.Get();
    if (line && line->positionCount() > 0) line->SetPosition(line->positionCount() - 1, hit);
    // Measured from the last kept point, not the last move, so slow drags add up: with a minimum
    // of 0.5, straight moves of 0.2 keep a point on the third, at 0.6.
    const float distance = Vector3::Distance(_previousLinePoint, hit);
    if (distance >= _minPointsDistance) {
        _previousLinePoint = hit;
        _currentLength += distance;
        _linePoints.push_back(hit);
        if (line) {
            // The old live end stays at this point as a fixed corner, and the added one becomes
            // the new live end.
            line->SetPositionCount(line->positionCount() + 1);
            line->SetPosition(line->positionCount() - 1, hit);
        }
    }
}

void LineDrawer::TouchUp() {
    if (!_initialized) return;
    _initialized = false;
    Engine::LineRenderer* line = _line.Get();
    // Empties only the drawn line; the recorded points remain until the next TouchDown.
    if (_hideLineOnTouchUp && line) line->SetPositionCount(0);
    // A tolerance of 0 or less keeps every recorded point.
    if (_simplifyTollerance > 0.0f) {
        Engine::LineUtility::Simplify(_linePoints, _simplifyTollerance, _buffer);
        // Copied back rather than swapped, so the point list keeps the storage of the longest line.
        _linePoints.assign(_buffer.begin(), _buffer.end());
    }
    OnLineGenerated.Invoke();
}

} // namespace Brindle::Miscellaneous
