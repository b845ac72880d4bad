#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {
class Camera;
class GameObject;
class RectTransform;
template <typename T>
struct Fields;
} // namespace Engine

// Lays the race out for the screen's shape. The scene is written for portrait; on a screen
// wider than `_landscapeAspect` (width / height) the race view and the controls sit side by
// side: `_camera` draws into `_landscapeCameraRect` (viewport fractions) and each of
// `_landscape` moves its target to its own anchor (both anchors) and anchored position, and the
// objects of `_landscapeOnly` are switched on. Back in
// portrait everything returns to the scene's values, taken when the layout woke. The shape is
// checked every frame, so a resized window or a turned phone is laid out again at once.
class RaceScreenLayout : public Engine::Behaviour {
public:
    class Placement {
    public:
        static void Reflect(Engine::Fields<Placement>& fields);

        Engine::Ref<Engine::RectTransform> Target;
        Engine::Vector2 Anchor = Engine::Vector2(0.5f, 0.5f);
        Engine::Vector2 Position;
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
        Engine::Vector2 anchorMin, anchorMax, position;
    };

    float _landscapeAspect = 1.2f;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Rect _landscapeCameraRect = Engine::Rect(0.0f, 0.0f, 0.58f, 1.0f);
    std::vector<Placement> _landscape;
    // Shown in landscape only (the backdrop of the controls' side).
    std::vector<Engine::Ref<Engine::GameObject>> _landscapeOnly;

    std::vector<Portrait> _portrait;
    Engine::Rect _portraitCameraRect = Engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
    int _laidOutWidth = 0, _laidOutHeight = 0;
    bool _landscapeNow = false;
};
