#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/EnumTable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "lib/pools/ComponentPool.h"
#include "lib/pools/IdentitySet.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class Camera;
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::UI {

/// Short pop-up texts (a score, a word) on the canvas this manager's object belongs to, at a
/// screen point or over a point of the world. The texts come from a pool of copies of
/// `_floatingTextPrefab` and go back to it when their animation ends, so the pool only ever holds
/// as many texts as were on screen at once.
///
/// A pop-up lives `_animationSeconds` of scaled time. `_animationSlices` (a, b), fractions of that
/// time, cut it in three: the intro over [0, a], the text as it is over [a, b], the outro over
/// [b, 1]; the defaults (0, 1) mean neither intro nor outro. An intro of kind Fade brings the
/// text's alpha from 0 to its own, Scale its size from 0 to its own; an outro does the reverse.
/// The slices are held to 0 <= a <= b <= 1 when the manager wakes. All along, the text drifts
/// along `_translationDirection` (normalised; zero: no drift) at `_translationSpeed` canvas units
/// per second. A pop-up of `_animationSeconds` 0 or less shows for one frame.
///
/// `_warmUpCount` (0) copies are made at Start and wait in the pool, so that the first pop-ups of
/// a busy moment copy nothing in their frame; the pool still grows past them when more are up.
///
/// Screen points are pixels, origin bottom left; a pop-up's pivot is put there. World points go
/// through `_mainCamera` (the scene's main camera when left empty), their depth dropped.
class FloatingTextManagerUI : public Engine::Behaviour {
public:
    enum class AnimationType : std::int32_t { Fade = 0, Scale = 1 };

    /// The field table (type "FloatingTextManagerUI"): the settings `_floatingTextPrefab`,
    /// `_mainCamera`, `_animationSeconds`, `_animationSlices`, `_introAnimation`, `_outroAnimation`,
    /// `_translationDirection`, `_translationSpeed`, `_warmUpCount`.
    static void Reflect(Engine::Fields<FloatingTextManagerUI>& fields);

    ///@{
    /// The text shown; nullptr when the manager has no pool (no template was set). It is the
    /// manager's until its animation ends: change it only through these calls.
    Engine::Text* PopUp(const std::string& message, Engine::Vector2 screenPosition);
    Engine::Text* PopUp(const std::string& message, Engine::Vector3 worldPosition);
    ///@}
    ///@{
    /// The same in a colour of its own instead of the template's.
    Engine::Text* PopUp(const std::string& message, Engine::Vector2 screenPosition, Engine::Color color);
    Engine::Text* PopUp(const std::string& message, Engine::Vector3 worldPosition, Engine::Color color);
    ///@}

    /// Texts whose animation runs.
    const Pools::IdentitySet<Engine::Text>& Animating() const { return _animating; }
    /// The pool, or nullptr when the manager has no template.
    const Pools::ComponentPool<Engine::Text>* Pool() const { return _pool.get(); }
    /// The camera that places world pop-ups on the screen: _mainCamera, or the scene's main camera;
    /// null when there is none (world pop-ups then warn and return null).
    Engine::Camera* MainCamera() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Running {
        Engine::Text* item = nullptr; // the pool's key, also once the text is gone
        Engine::Ref<Engine::Text> text;
        bool fresh = true;
        float elapsed = 0.0f;
        Engine::Color color;
        Engine::Vector2 start;
    };

    Engine::Text* Show(const std::string& message, Engine::Vector2 screenPosition,
                       const Engine::Color* color);
    Engine::Text* PopUpAt(const std::string& message, Engine::Vector3 worldPosition,
                          const Engine::Color* color);
    void Apply(const Running& popUp, float fraction) const;
    void Finish(const Running& popUp);

    /// Settings
    Engine::Ref<Engine::Text> _floatingTextPrefab;
    Engine::Ref<Engine::Camera> _mainCamera;
    float _animationSeconds = 0.0f;
    Engine::Vector2 _animationSlices = Engine::Vector2(0.0f, 1.0f);
    AnimationType _introAnimation = AnimationType::Fade;
    AnimationType _outroAnimation = AnimationType::Fade;
    Engine::Vector2 _translationDirection = Engine::Vector2(0.0f, 0.0f);
    float _translationSpeed = 0.0f;
    std::int32_t _warmUpCount = 0;
    static constexpr std::int32_t WARM_UP_LIMIT = 100;

    /// State
    std::unique_ptr<Pools::ComponentPool<Engine::Text>> _pool;
    Pools::IdentitySet<Engine::Text> _animating;
    std::vector<Running> _running;
    Engine::Vector3 _templateScale = Engine::Vector3::one();
    Engine::Color _templateColor;
};

inline const Engine::EnumTable<FloatingTextManagerUI::AnimationType>&
/// The names scene files give the values: "Fade", "Scale".
ReflectEnum(FloatingTextManagerUI::AnimationType) {
    static const Engine::EnumTable<FloatingTextManagerUI::AnimationType> table{
        {"Fade", FloatingTextManagerUI::AnimationType::Fade},
        {"Scale", FloatingTextManagerUI::AnimationType::Scale}};
    return table;
}

} // namespace Brindle::UI
