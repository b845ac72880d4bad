/*
 * Keeps the enabled canvases in one static list, derives a sorted list of root canvases from it,
 * and fits each root canvas to the screen. OnEnable and OnDisable change the first list and mark
 * the second stale; RootCanvases rebuilds it on the next call. Layout runs in Awake, and again
 * from Update when the screen size differs from the one last laid out. CollectGraphics walks the
 * objects below a canvas afresh on each call.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Debug.h"
#include "engine/input/Screen.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/EnabledList.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

namespace {

EnabledList<Canvas>& EnabledCanvases() {
    static EnabledList<Canvas> list;
    return list;
}

std::vector<Canvas*>& Roots() {
    static std::vector<Canvas*> roots;
    return roots;
}

bool g_rootsDirty = true;

// Goes depth first, an object before its children, which gives the drawing order. An inactive
// object or a switched-off nested canvas cuts off its whole subtree.
void Collect(const Transform& t, std::vector<Graphic*>& out, bool isStart) {
    const GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    // The starting canvas is not tested for being enabled. A nested canvas that is on adds its
    // graphics at its place in the hierarchy, whatever its own sorting order.
    if (!isStart) {
        if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->enabled()) return;
    }
    for (const auto& c : go.components()) {
        if (auto* g = ComponentCast<Graphic>(c.get()); g && g->enabled()) out.push_back(g);
    }
    for (int i = 0; i < t.childCount(); ++i)
        Collect(*t.GetChild(i), out, false);
}

} // namespace

void Canvas::Reflect(Fields<Canvas>& fields) {
    fields.Name("Canvas");
    fields.Field("_sortingOrder", &Canvas::_sortingOrder);
}

bool Canvas::isRootCanvas() const {
    // The search begins at the parent, since one begun here would find this canvas itself.
    const Transform* parent = transform().parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

RectTransform* Canvas::rectTransform() const {
    return ComponentCast<RectTransform>(&transform());
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    Collect(transform(), out, true);
}

const std::vector<Canvas*>& Canvas::RootCanvases() {
    if (g_rootsDirty) {
        auto& roots = Roots();
        roots.clear();
        // In sorting order, equal orders as enabled: an insertion, since a screen has a handful
        // and a stable sort would ask for a buffer each time a window opens.
        for (Canvas* c : EnabledCanvases().items()) {
            if (!c->isRootCanvas()) continue;
            auto at = roots.end();
            // The test is strict, so a canvas lands behind those of equal order: 0 and 5 followed
            // by another 0 give 0, 0, 5, with the newcomer second.
            while (at != roots.begin() && (*(at - 1))->_sortingOrder > c->_sortingOrder)
                --at;
            roots.insert(at, c);
        }
        g_rootsDirty = false;
    }
    return Roots();
}

void Canvas::Awake() {
    // A window opening in a frame grows neither list.
    EnabledCanvases().Woken();
    // Roots are a subset of the enabled canvases, so the same capacity is enough for them.
    Roots().reserve(EnabledCanvases().capacity());
    if (!rectTransform())
        Debug::LogWarning("Canvas \"" + name() + "\" needs a RectTransform to lay out what it holds");
    Layout();
}

void Canvas::OnDestroy() {
    EnabledCanvases().Destroyed();
}

void Canvas::OnEnable() {
    EnabledCanvases().Add(this);
    g_rootsDirty = true;
}

void Canvas::OnDisable() {
    EnabledCanvases().Remove(this);
    g_rootsDirty = true;
}

void Canvas::Update() {
    if (Screen::width() != _laidOutWidth || Screen::height() != _laidOutHeight) Layout();
}

void Canvas::Layout() {
    // The size is stored before the early return, or Update would call Layout every frame for a
    // nested canvas.
    _laidOutWidth = Screen::width();
    _laidOutHeight = Screen::height();
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) {
        if (rt) rt->RefreshLayout();
        return;
    }
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    _scaleFactor = scaler ? scaler->ScaleFactor(_laidOutWidth, _laidOutHeight) : 1.0f;
    const float w = static_cast<float>(_laidOutWidth), h = static_cast<float>(_laidOutHeight);
    rt->SetLocalScale(Vector3(_scaleFactor, _scaleFactor, 1.0f));
    rt->SetLocalRotation(Quaternion::identity());
    // The canvas covers the screen: its pivot lands on the matching screen point.
    rt->SetAnchorMin(Vector2(0, 0));
    rt->SetAnchorMax(Vector2(0, 0));
    // Size times scale has to equal the screen: at factor 0.5 a screen 1080 wide gets a width of
    // 2160.
    rt->SetSizeDelta(Vector2(w / _scaleFactor, h / _scaleFactor));
    // With both anchors at the bottom left corner, a pivot of 0.5, 0.5 on a 1080 by 1920 screen is
    // placed at 540, 960.
    rt->SetAnchoredPosition(Vector2(w * rt->pivot().x, h * rt->pivot().y));
}

} // namespace Engine
