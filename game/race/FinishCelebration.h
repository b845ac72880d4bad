#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

class DemoManager;

namespace Engine {
class AudioClip;
class AudioSource;
class Graphic;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
template <typename T>
struct Fields;
} // namespace Engine

// The player's finish, celebrated the frame its climber reaches the line while the race is still
// open (a race every bot finished first has no celebration):
//   - `_confetti` burst (each system one colour) over the player;
//   - the player's parts named in `_jumpParts` (children of the climber, so the camera on it
//     stays still) hop `_jumpHeight` up and down over `_jumpSeconds`;
//   - `_stamp` shows the place ("1st!", "2nd!") in `_stampText`, easing in from `_stampStartScale`
//     to its own scale over `_stampSeconds` with a back-out curve while its `_stampGraphics` fade in;
//   - `_finishClip` plays on `_source`.
// With reduced motion there is no burst and no hop, and the stamp only fades in, at its own size.
class FinishCelebration : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<FinishCelebration>& fields);

    bool Celebrated() const { return _celebrated; }
    // The place on the stamp, 0 before the finish.
    int Place() const { return _place; }

    // "1st!", "2nd!", "3rd!", "4th!", "11th!", "21st!" into `text`.
    static void FormatPlace(int place, char (&text)[16]);

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Celebrate(int place);
    void Animate();

    Engine::Ref<DemoManager> _manager;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _confetti;
    std::vector<std::string> _jumpParts = {"Body", "Leg L", "Leg R"};
    float _jumpHeight = 0.7f;
    float _jumpSeconds = 0.55f;
    Engine::Ref<Engine::RectTransform> _stamp;
    Engine::Ref<Engine::Text> _stampText;
    std::vector<Engine::Ref<Engine::Graphic>> _stampGraphics;
    float _stampStartScale = 2.4f;
    float _stampSeconds = 0.45f;
    Engine::Ref<Engine::AudioSource> _source;
    Engine::Ref<Engine::AudioClip> _finishClip;

    struct Part {
        Engine::Ref<Engine::Transform> transform;
        Engine::Vector3 rest;
    };
    std::vector<Part> _parts;
    std::vector<float> _stampAlphas;
    Engine::Vector3 _stampScale = Engine::Vector3::one();
    bool _watching = true;
    bool _celebrated = false;
    bool _calm = false;
    int _place = 0;
    float _seconds = 0.0f;
};
