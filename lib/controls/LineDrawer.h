#pragma once

#include "engine/core/Event.h"
#include "engine/core/Plane.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "lib/controls/ATouchListener.h"

#include <vector>

namespace Engine {
class LineRenderer;
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::Miscellaneous {

/// Records the finger's path on a fixed input plane as points at least `_minPointsDistance`
/// apart, shows it with the LineRenderer of its object while drawing (the recorded points plus a
/// free end under the finger), ends the line once it is longer than `_maxLineLength` (so it may run
/// past that by less than one step) and, when the finger lifts, simplifies the points with
/// `_simplifyTollerance` (the renderer keeps showing the line as drawn).
///
/// The input plane is the points p with Dot(n, p) + `_inputPlaneDistance` == 0, n the normalised
/// `_inputPlaneNormal`. The points stay in Points() until the next touch down. Once a line has
/// been as long as lines get, drawing another allocates nothing.
class LineDrawer : public Brindle::Controls::ATouchListener {
public:
    /// The field table (type "LineDrawer"): the settings `_minPointsDistance`, `_maxLineLength`,
    /// `_simplifyTollerance`, `_inputPlaneNormal`, `_inputPlaneDistance`, `_hideLineOnTouchUp`; and
    /// those of ATouchListener.
    static void Reflect(Engine::Fields<LineDrawer>& fields);

    Engine::Event<> OnBeginLine;
    Engine::Event<> OnLineGenerated;

    /// The recorded points of the last line, on the input plane, simplified once the finger lifted;
    /// kept until the next touch down.
    const std::vector<Engine::Vector3>& Points() const { return _linePoints; }
    /// The length, in world units, past which a line ends by itself.
    float MaxLineLength() const { return _maxLineLength; }
    /// Stores max(0, value).
    void SetMaxLineLength(float value);

protected:
    void Awake() override;
    void TouchDown() override;
    void TouchMoved() override;
    void TouchUp() override;

private:
    bool Project(Engine::Vector3& point) const;

    /// Settings
    float _minPointsDistance = 0.2f;
    float _maxLineLength = 100.0f;
    float _simplifyTollerance = 0.05f;
    Engine::Vector3 _inputPlaneNormal = Engine::Vector3(0.0f, 1.0f, 0.0f);
    float _inputPlaneDistance = 0.0f;
    bool _hideLineOnTouchUp = false;

    /// State
    Engine::Ref<Engine::LineRenderer> _line;
    Engine::Plane _inputPlane;
    Engine::Vector3 _previousLinePoint;
    std::vector<Engine::Vector3> _linePoints;
    std::vector<Engine::Vector3> _buffer;
    float _currentLength = 0.0f;
    bool _initialized = false;
};

} // namespace Brindle::Miscellaneous
