/*
 * Keeps the race view fitted to the screen by switching between two sets of values: the landscape
 * ones given as settings, and the portrait ones read from the scene. Awake takes the snapshot of
 * the camera, the targets and the canvas scalers, so it has to run before Apply changes them.
 * Update compares the screen's pixel size with the one last laid out and calls Apply only when
 * they differ. Apply writes the whole layout in either direction, so it can be repeated without
 * drifting.
 */
#include "game/race/RaceScreenLayout.h"

#include "engine/core/Mathf.h"
#include "engine/input/Screen.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

void RaceScreenLayout::Placement::Reflect(Engine::Fields<Placement>& fields) {
    fields.Name("RaceScreenLayout.Placement");
    fields.Field("Target", &Placement::Target);
    fields.Field("Anchor", &Placement::Anchor);
    fields.Field("Position", &Placement::Position);
    fields.Field("Size", &Placement::Size);
}

void RaceScreenLayout::Reflect(Engine::Fields<RaceScreenLayout>& fields) {
    fields.Name("RaceScreenLayout");
    fields.Field("_landscapeAspect", &RaceScreenLayout::_landscapeAspect);
    fields.Field("_camera", &RaceScreenLayout::_camera);
    fields.Field("_landscapeCameraRect", &RaceScreenLayout::_landscapeCameraRect);
    fields.Field("_landscape", &RaceScreenLayout::_landscape);
    fields.Field("_landscapeOnly", &RaceScreenLayout::_landscapeOnly);
    fields.Field("_portraitOnly", &RaceScreenLayout::_portraitOnly);
    fields.Field("_landscapeReference", &RaceScreenLayout::_landscapeReference);
    fields.Field("_minHorizontalFieldOfView", &RaceScreenLayout::_minHorizontalFieldOfView);
}

void RaceScreenLayout::Awake() {
    if (!_camera) _camera = Engine::Camera::main();
    if (const Engine::Camera* camera = _camera.Get()) {
        _portraitCameraRect = camera->rect();
        _sceneFieldOfView = camera->fieldOfView();
    }
    _portrait.clear();
    for (const Placement& p : _landscape) {
        const Engine::RectTransform* rect = p.Target.Get();
        // A missing target still gets an entry, so that index i means the same placement in
        // _portrait and in _landscape.
        _portrait.push_back(
            rect ? Portrait{rect->anchorMin(), rect->anchorMax(), rect->anchoredPosition(), rect->sizeDelta()}
                 : Portrait{});
    }
    _portraitReferences.clear();
    for (Engine::CanvasScaler* scaler : Engine::Object::FindObjectsOfType<Engine::CanvasScaler>(true))
        _portraitReferences.emplace_back(scaler, scaler->referenceResolution());
}

void RaceScreenLayout::Start() {
    Apply();
}

void RaceScreenLayout::Update() {
    if (Engine::Screen::width() != _laidOutWidth || Engine::Screen::height() != _laidOutHeight) Apply();
}

void RaceScreenLayout::Apply() {
    _laidOutWidth = Engine::Screen::width();
    _laidOutHeight = Engine::Screen::height();
    // With the default 1.2, 1920 x 1080 is landscape (1920 > 1296), while 1200 x 1000 stays
    // portrait because the comparison is strict. The height test keeps a screen of no height from
    // counting as landscape.
    _landscapeNow = _laidOutHeight > 0 &&
                    static_cast<float>(_laidOutWidth) > _landscapeAspect * static_cast<float>(_laidOutHeight);
    if (Engine::Camera* camera = _camera.Get()) {
        camera->SetRect(_landscapeNow ? _landscapeCameraRect : _portraitCameraRect);
        // Starts from the scene's value, not the camera's present one, or a widening from an
        // earlier layout would never be undone.
        float fieldOfView = _sceneFieldOfView;
        const float aspect = camera->aspect();
        // Below 170 degrees the half angle stays clear of 90, where the tangent has no bound; the
        // aspect is a divisor below.
        if (_minHorizontalFieldOfView > 0.0f && _minHorizontalFieldOfView < 170.0f && aspect > 0.0f) {
            const float halfWidth = std::tan(_minHorizontalFieldOfView * 0.5f * Engine::Mathf::Deg2Rad);
            // For 60 degrees across at aspect 0.5: tan(30) / 0.5 is about 1.155, whose arctangent
            // doubled is about 98 degrees of vertical view. The maximum means this only ever
            // widens.
            fieldOfView =
                std::max(fieldOfView, 2.0f * std::atan(halfWidth / aspect) * Engine::Mathf::Rad2Deg);
        }
        // The cap wins over the minimum, so a very narrow view can still show less than was asked
        // for.
        camera->SetFieldOfView(std::min(fieldOfView, 120.0f));
    }
    for (const auto& object : _landscapeOnly)
        if (Engine::GameObject* o = object.Get()) o->SetActive(_landscapeNow);
    for (const auto& object : _portraitOnly)
        if (Engine::GameObject* o = object.Get()) o->SetActive(!_landscapeNow);
    for (auto& [scaler, portrait] : _portraitReferences) {
        Engine::CanvasScaler* s = scaler.Get();
        if (!s) continue;
        // A landscape reference without two positive sides is ignored, and the scaler keeps its
        // own.
        s->SetReferenceResolution(_landscapeNow && _landscapeReference.x > 0.0f &&
                                          _landscapeReference.y > 0.0f
                                      ? _landscapeReference
                                      : portrait);
        if (Engine::Canvas* canvas = s->GetComponent<Engine::Canvas>()) canvas->Layout();
    }
    // Apply is public, so the second bound covers a call made before Awake has filled _portrait.
    for (std::size_t i = 0; i < _landscape.size() && i < _portrait.size(); ++i) {
        Engine::RectTransform* rect = _landscape[i].Target.Get();
        if (!rect) continue;
        if (_landscapeNow) {
            rect->SetAnchorMin(_landscape[i].Anchor);
            rect->SetAnchorMax(_landscape[i].Anchor);
            rect->SetAnchoredPosition(_landscape[i].Position);
            const Engine::Vector2 size = _landscape[i].Size;
            // One nonzero side is enough for the whole size to be taken: (300, 0) sets a height of
            // 0 and does not keep the scene's.
            rect->SetSizeDelta(size.x != 0.0f || size.y != 0.0f ? size : _portrait[i].size);
        } else {
            rect->SetAnchorMin(_portrait[i].anchorMin);
            rect->SetAnchorMax(_portrait[i].anchorMax);
            rect->SetAnchoredPosition(_portrait[i].position);
            rect->SetSizeDelta(_portrait[i].size);
        }
    }
}
