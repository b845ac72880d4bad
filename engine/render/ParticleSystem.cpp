/*
 * Emits, moves and retires the particles of a burst. Play appends to `_particles` and wakes
 * Update, which ages and moves them, erases the expired ones, and goes back to sleep on the first
 * call that finds none left. Awake comes before the first Play, because it reserves the storage
 * and seeds the generator that NextUnit draws from. The enable and disable hooks keep one shared
 * list of systems up to date, which allEnabled exposes.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/EnabledList.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

namespace {
EnabledList<ParticleSystem>& EnabledParticleSystems() {
    static EnabledList<ParticleSystem> list;
    return list;
}

} // namespace

void ParticleSystem::OnDestroy() {
    EnabledParticleSystems().Destroyed();
}

void ParticleSystem::OnEnable() {
    EnabledParticleSystems().Add(this);
}

void ParticleSystem::OnDisable() {
    EnabledParticleSystems().Remove(this);
}

const std::vector<ParticleSystem*>& ParticleSystem::allEnabled() {
    return EnabledParticleSystems().items();
}

void ParticleSystem::Reflect(Fields<ParticleSystem>& fields) {
    fields.Name("ParticleSystem");
    fields.Field("_burstCount", &ParticleSystem::_burstCount);
    fields.Field("_maxParticles", &ParticleSystem::_maxParticles).AtMost(MAX_PARTICLES_LIMIT);
    fields.Field("_startColor", &ParticleSystem::_startColor);
    fields.Field("_startLifetime", &ParticleSystem::_startLifetime);
    fields.Field("_startSpeed", &ParticleSystem::_startSpeed);
    fields.Field("_startSize", &ParticleSystem::_startSize);
    fields.Field("_gravity", &ParticleSystem::_gravity);
}

void ParticleSystem::Awake() {
    EnabledParticleSystems().Woken();
    // A negative limit would turn into a huge size in the reserve below.
    _maxParticles = std::max(0, _maxParticles);
    // Room for every particle up front: playing never allocates.
    _particles.reserve(static_cast<std::size_t>(_maxParticles));
    // The + 1 gives an ID of 0 the seed 1; xorshift never leaves 0.
    _random = static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u + 1u;
}

float ParticleSystem::NextUnit() {
    // xorshift32: particles only need to look scattered.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The top 24 bits times 2^-24 fit a float exactly, so the result lies in [0, 1) and never
    // rounds up to 1.
    return static_cast<float>(_random >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
    _playing = true;
    WakeUpdate();
    const Vector3 origin = transform().position();
    const int room = _maxParticles - particleCount();
    // A burst is cut to the room left: with 60 of 64 particles alive, a burst of 12 emits 4.
    const int count = std::min(std::max(0, _burstCount), room);
    for (int i = 0; i < count; ++i) {
        const float angle = NextUnit() * 2.0f * Mathf::PI;
        const float spread = 0.4f + 0.6f * NextUnit();
        // With 1 upward and 0.4 to 1 sideways, directions lean about 22 to 45 degrees from
        // vertical.
        const Vector3 direction(Mathf::Cos(angle) * spread, 1.0f, Mathf::Sin(angle) * spread);
        Particle p;
        p.position = origin;
        p.velocity = direction.normalized() * (_startSpeed * (0.6f + 0.4f * NextUnit()));
        // The lower bound keeps the division in ColorOf away from 0.
        p.lifetime = std::max(0.01f, _startLifetime * (0.7f + 0.3f * NextUnit()));
        _particles.push_back(p);
    }
}

void ParticleSystem::Update() {
    if (_particles.empty()) {
        // Nothing to move until the next Play.
        _playing = false;
        SleepUpdate();
        return;
    }
    const float dt = Time::deltaTime();
    // Read once: the writes to the particles could otherwise be this object's own fields for all
    // the compiler knows, and it would load them again for every particle.
    const float fall = _gravity * dt;
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity changes before position, so a particle already falls in its first step.
        p.velocity.y -= fall;
        p.position = p.position + p.velocity * dt;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     _particles.end());
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    Color c = _startColor;
    // Alpha falls linearly: at age 0.3 of a lifetime of 0.6, half of the start alpha is left.
    c.a *= Mathf::Clamp01(1.0f - particle.age / particle.lifetime);
    return c;
}

} // namespace Engine
