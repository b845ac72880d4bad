#pragma once

#include "engine/scene/Behaviour.h"

#include <vector>

namespace Engine {

class Graphic;
class RectTransform;
template <typename T>
struct Fields;

// A screen-space canvas: its rectangle covers the screen, scaled by the CanvasScaler on the same
// object, so the world positions of everything below it are screen pixels. Switching the canvas
// off (SetEnabled(false)) hides and disables what it holds; its objects keep running.
// Canvases draw in order of `_sortingOrder`, then of waking; within one, in hierarchy order.
class Canvas : public Behaviour {
public:
    static void Reflect(Fields<Canvas>& fields);

    int sortingOrder() const { return _sortingOrder; }
    float scaleFactor() const { return _scaleFactor; }
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;

    // The graphics this canvas shows, in drawing order (later ones on top); skips inactive
    // objects, disabled graphics and switched-off nested canvases. Appends to `out`.
    void CollectGraphics(std::vector<Graphic*>& out) const;
    // Enabled root canvases in drawing order. Valid until a canvas is switched on or off.
    static const std::vector<Canvas*>& RootCanvases();

    // Sizes the canvas to the screen now (it also does so by itself when the screen changes).
    void Layout();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    int _sortingOrder = 0;
    float _scaleFactor = 1.0f;
    int _laidOutWidth = 0, _laidOutHeight = 0;
};

} // namespace Engine
