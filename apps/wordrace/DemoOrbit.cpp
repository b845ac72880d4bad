/*
 * Moves its object along a circle in the local XZ plane by adding to an angle each frame, and logs
 * the world position at intervals. Start saves the object's height, which Update writes back with
 * every new x and z.
 */
#include "apps/wordrace/DemoOrbit.h"

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"

#include <cstdio>

using namespace Engine;

void DemoOrbit::Reflect(Fields<DemoOrbit>& fields) {
    fields.Name("DemoOrbit");
    fields.Field("_radius", &DemoOrbit::_radius);
    fields.Field("_degreesPerSecond", &DemoOrbit::_degreesPerSecond);
    fields.Field("_reportEverySeconds", &DemoOrbit::_reportEverySeconds);
}

void DemoOrbit::Start() {
    _height = transform().localPosition().y;
    transform().SetLocalPosition(Vector3(_radius, _height, 0.0f));
    Debug::Log(name() + " starts circling at radius " + std::to_string(_radius));
}

void DemoOrbit::Update() {
    // At 90 degrees per second, a frame of 1/60 s adds 1.5 degrees.
    _angle += _degreesPerSecond * Time::deltaTime();
    const float radians = _angle * Mathf::Deg2Rad;
    transform().SetLocalPosition(
        Vector3(_radius * Mathf::Cos(radians), _height, _radius * Mathf::Sin(radians)));
    _sinceReport += Time::deltaTime();
    // The small slack lets a sum of frame times that rounding left just under the interval count
    // now, not a frame later.
    if (_sinceReport + 1e-5f >= _reportEverySeconds) {
        _sinceReport = 0.0f;
        ++_reports;
        const Vector3 p = transform().position();
        char line[160];
        std::snprintf(line, sizeof line, "t=%5.2fs frame %4d  %s at (%6.2f, %6.2f, %6.2f), %5.1f degrees",
                      static_cast<double>(Time::time()), Time::frameCount(), name().c_str(),
                      static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
                      static_cast<double>(Mathf::Repeat(_angle, 360.0f)));
        Debug::Log(line);
    }
}
