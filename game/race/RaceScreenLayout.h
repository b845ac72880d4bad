#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <utility>
#include <vector>

namespace Engine {
class Camera;
class CanvasScaler;
class GameObject;
class RectTransform;
template <typename T>
struct Fields;
} // namespace Engine

// Lays the race out for the screen's shape. The scene is written for portrait; on a screen
// wider than `_landscapeAspect` (width / height) the race view and the controls sit side by
// side: `_camera` draws into `_landscapeCameraRect` (viewport fractions) and each of
// `_landscape` moves its target to its own anchor (both anchors), anchored position and, when
// `Size` is not zero, size; the objects of `_landscapeOnly` are switched on and those of
// `_portraitOnly` off. Every canvas scaler of the scene takes `_landscapeReference` for its
// reference resolution, so a control is as many CSS px tall held sideways as upright (the
// portrait reference on a landscape screen would shrink everything to the short side). Back in
// portrait everything returns to the scene's values, taken when the layout woke. The shape is
// checked every frame, so a resized window or a turned phone is laid out again at once.
// On a view narrower than `_minHorizontalFieldOfView` allows (a tall phone), the camera's
// vertical field of view widens until it does, so the four racers side by side stay in sight.
class RaceScreenLayout : public Engine::Behaviour {
public:
    class Placement {
    public:
        static void Reflect(Engine::Fields<Placement>& fields);

        Engine::Ref<Engine::RectTransform> Target;
        Engine::Vector2 Anchor = Engine::Vector2(0.5f, 0.5f);
        Engine::Vector2 Position;
        // The size in landscape; zero keeps the scene's.
        Engine::Vector2 Size;
    };

    static void Reflect(Engine::Fields<RaceScreenLayout>& fields);

    bool Landscape() const { return _landscapeNow; }
    // Lays out for the screen as it is now.
    void Apply();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Portrait {
        Engine::Vector2 anchorMin, anchorMax, position, size;
    };

    float _landscapeAspect = 1.2f;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Rect _landscapeCameraRect = Engine::Rect(0.0f, 0.0f, 0.58f, 1.0f);
    std::vector<Placement> _landscape;
    // Shown in landscape only (the backdrop of the controls' side).
    std::vector<Engine::Ref<Engine::GameObject>> _landscapeOnly;
    std::vector<Engine::Ref<Engine::GameObject>> _portraitOnly;
    Engine::Vector2 _landscapeReference = Engine::Vector2(1920.0f, 1080.0f);
    // Degrees; 0 leaves the camera's field of view as the scene sets it.
    float _minHorizontalFieldOfView = 0.0f;
    float _sceneFieldOfView = 60.0f;

    std::vector<Portrait> _portrait;
    std::vector<std::pair<Engine::Ref<Engine::CanvasScaler>, Engine::Vector2>> _portraitReferences;
    Engine::Rect _portraitCameraRect = Engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
    int _laidOutWidth = 0, _laidOutHeight = 0;
    bool _landscapeNow = false;
};
