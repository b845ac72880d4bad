/*
 * Swings the parts of an object around the pose they had when Awake ran. Awake records that pose
 * for each swing of each clip and picks the starting clip, so it must run before Update.
 * SetTrigger only queues a clip; the next Update enters it, then poses the parts from the clip's
 * running time.
 */
#include "engine/render/Animator.h"

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

void AnimatorSwing::Reflect(Fields<AnimatorSwing>& fields) {
    fields.Name("AnimatorSwing");
    fields.Field("part", &AnimatorSwing::part);
    fields.Field("axis", &AnimatorSwing::axis);
    fields.Field("degrees", &AnimatorSwing::degrees);
    fields.Field("cyclesPerSecond", &AnimatorSwing::cyclesPerSecond);
    fields.Field("phase", &AnimatorSwing::phase);
    fields.Field("lift", &AnimatorSwing::lift);
}

void AnimatorClip::Reflect(Fields<AnimatorClip>& fields) {
    fields.Name("AnimatorClip");
    fields.Field("state", &AnimatorClip::state);
    fields.Field("trigger", &AnimatorClip::trigger);
    fields.Field("swings", &AnimatorClip::swings);
}

void Animator::Reflect(Fields<Animator>& fields) {
    fields.Name("Animator");
    fields.Field("_clips", &Animator::_clips);
    fields.Field("_defaultState", &Animator::_defaultState);
}

void Animator::Awake() {
    _rest.resize(_clips.size());
    for (std::size_t c = 0; c < _clips.size(); ++c) {
        for (const AnimatorSwing& s : _clips[c].swings) {
            const Transform* part = s.part.Get();
            // A swing without a part still gets an entry, because _rest is indexed by the same
            // clip and swing numbers as _clips.
            _rest[c].push_back(part ? Rest{part->localRotation(), part->localPosition()}
                                    : Rest{Quaternion::identity(), Vector3::zero()});
        }
    }
    _current = -1;
    for (std::size_t c = 0; c < _clips.size(); ++c) {
        // The search runs on after a match, so the last clip with the default state's name wins;
        // with no match the first clip is used.
        if (_clips[c].state == _defaultState) _current = static_cast<int>(c);
    }
    if (_current < 0 && !_clips.empty()) _current = 0;
}

int Animator::FindClip(const std::string& trigger) const {
    for (std::size_t c = 0; c < _clips.size(); ++c) {
        if (_clips[c].TriggerName() == trigger) return static_cast<int>(c);
    }
    return -1;
}

void Animator::SetTrigger(const std::string& name) {
    ++_triggerCount;
    _lastTrigger = name;
    const int clip = FindClip(name);
    if (clip < 0) {
        if (std::find(_reported.begin(), _reported.end(), name) == _reported.end()) {
            _reported.push_back(name);
            Debug::LogWarning("Animator of \"" + this->name() + "\": no state for trigger \"" + name + "\"");
        }
        return;
    }
    // One slot holds the request, so of several known triggers before an update the last one wins.
    // An unknown name returns earlier and leaves a queued clip in place.
    _pending = clip;
}

void Animator::ResetTrigger() {
    _pending = -1;
}

// Puts back only the parts this clip swings; other parts keep their present pose.
void Animator::RestPose(int clip) {
    if (clip < 0) return;
    const auto& swings = _clips[static_cast<std::size_t>(clip)].swings;
    for (std::size_t i = 0; i < swings.size(); ++i) {
        if (Transform* part = swings[i].part.Get()) {
            part->SetLocalRotation(_rest[static_cast<std::size_t>(clip)][i].rotation);
            part->SetLocalPosition(_rest[static_cast<std::size_t>(clip)][i].position);
        }
    }
}

void Animator::Enter(int clip) {
    // Triggering the clip already playing neither restarts its time nor resets its parts.
    if (clip == _current) return;
    // Must come before _current changes, or the parts of the clip being left would stay in
    // mid-swing.
    RestPose(_current);
    _current = clip;
    _time = 0.0f;
}

void Animator::Update() {
    if (_pending >= 0) {
        Enter(_pending);
        _pending = -1;
    }
    if (_current < 0) return;
    _time += Time::deltaTime() * _speed;
    const std::size_t c = static_cast<std::size_t>(_current);
    const auto& swings = _clips[c].swings;
    for (std::size_t i = 0; i < swings.size(); ++i) {
        const AnimatorSwing& s = swings[i];
        Transform* part = s.part.Get();
        if (!part) continue;
        // The angle in radians. With 2 cycles per second, phase 0 and a time of 0.125, it is 2π ×
        // 0.25 = π/2, where the sine is 1 and the part is turned by its full degrees.
        const float cycle = 2.0f * Mathf::PI * (s.cyclesPerSecond * _time + s.phase);
        const Rest& rest = _rest[c][i];
        // Each pose is worked out from the rest pose, not from the last frame, so errors do not
        // build up.
        part->SetLocalRotation(rest.rotation * Quaternion::AngleAxis(Mathf::Sin(cycle) * s.degrees, s.axis));
        // The absolute value makes the lift peak twice per cycle, once at each end of the swing,
        // and never go below zero times the lift.
        part->SetLocalPosition(rest.position + s.lift * Mathf::Abs(Mathf::Sin(cycle)));
    }
}

} // namespace Engine
