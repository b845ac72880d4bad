#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <vector>

namespace Engine {

template <typename T>
struct Fields;

// A burst of small coloured quads: Play emits `_burstCount` particles from the object's position
// in random upward directions; they fall under `_gravity` and fade out over their lifetime. The
// renderer draws `particles()`. Its own random source keeps the game's seeded draws untouched.
// With no live particle it sleeps out of the Update list until the next Play.
class ParticleSystem : public Behaviour {
public:
    static void Reflect(Fields<ParticleSystem>& fields);

    // The most `_maxParticles` a file may ask for (all reserved up front): about 320 KB.
    static constexpr int MAX_PARTICLES_LIMIT = 10'000;

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    void Play();
    void Stop() { _playing = false; }
    void Clear() { _particles.clear(); }
    bool isPlaying() const { return _playing; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    Color startColor() const { return _startColor; }
    float startSize() const { return _startSize; }
    // The colour of a particle now: the start colour fading to transparent as it ages.
    Color ColorOf(const Particle& particle) const;

    // Enabled systems of active objects, in the order they were enabled (the renderer's list).
    static const std::vector<ParticleSystem*>& allEnabled();

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float NextUnit();

    int _burstCount = 12;
    int _maxParticles = 64;
    Color _startColor = Color::white();
    float _startLifetime = 0.6f;
    float _startSpeed = 2.0f;
    float _startSize = 0.08f;
    float _gravity = 4.0f;

    bool _playing = false;
    std::vector<Particle> _particles;
    std::uint32_t _random = 0;
};

} // namespace Engine
