/*
 * Stores only placement relative to the parent and derives world values by walking the parent
 * chain, so moving a parent moves everything below it with nothing to update. The world setters go
 * the other way, turning the wanted value into a local one through the inverse of the parent's
 * placement. Position changes pass through SetLocalPosition, which notifies derived layouts.
 * SetParent ties the hierarchy together: it keeps the parent pointer and the parent's child list
 * in step, then brings layout, scene and active state into line with the new place.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/HierarchyBuilder.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Engine {

// Position, rotation and scale are written as the object's own keys in scene files, so the
// Transform itself has no further settings.
void Transform::Reflect(Fields<Transform>& fields) {
    fields.Name("Transform");
}

// The local position is a point in the parent's space. Under an unrotated parent at (10, 0, 0)
// with scale 2, local (1, 0, 0) is at world (12, 0, 0).
Vector3 Transform::position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
    return _parent ? _parent->rotation() * _localRotation : _localRotation;
}

// Solves parent * local = world for local, so that rotation() gives the requested value back. The
// order of the factors matters, since quaternion products do not commute.
void Transform::SetRotation(Quaternion rotation) {
    _localRotation = _parent ? Quaternion::Inverse(_parent->rotation()) * rotation : rotation;
}

Vector3 Transform::lossyScale() const {
    return _parent ? Vector3::Scale(_parent->lossyScale(), _localScale) : _localScale;
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    // Only rotation is applied, so the step stays in world units: an object of scale 3 moved by
    // (0, 0, 1) travels one unit, not three.
    if (relativeTo == Space::Self) translation = TransformDirection(translation);
    SetPosition(position() + translation);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion delta = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // The world case therefore works on the world rotation and lets SetRotation convert the result
    // back to local.
    if (relativeTo == Space::Self) {
        _localRotation = _localRotation * delta;
    } else {
        const Quaternion world = rotation();
        SetRotation(delta * world);
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    const Quaternion delta = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        _localRotation = _localRotation * delta;
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 direction = worldPosition - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation is
    // left as it is.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

// Walked up in a loop rather than a call per ancestor, which the optimiser cannot fold away: the
// steps are the same, leaf first, so the result is too.
Vector3 Transform::TransformPoint(Vector3 point) const {
    for (const Transform* t = this; t; t = t->_parent)
        point = t->_localPosition + t->_localRotation * Vector3::Scale(t->_localScale, point);
    return point;
}

namespace {
Vector3 InverseScale(Vector3 scale, Vector3 v) {
    // An axis scaled to zero has lost its coordinate, so it yields 0 instead of infinity or NaN:
    // scale (2, 0, 1) turns (4, 5, 3) into (2, 0, 3).
    auto inv = [](float s, float x) { return s == 0.0f ? 0.0f : x / s; };
    return Vector3(inv(scale.x, v.x), inv(scale.y, v.y), inv(scale.z, v.z));
}
} // namespace

// Undoes TransformPoint in reverse: the ancestors first, from the root down, then this level's
// shift, rotation and scale. It recurses once per level, which the depth limit bounds.
Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(point) : point;
    return InverseScale(_localScale, Quaternion::Inverse(_localRotation) * (inParent - _localPosition));
}

// The same walk as TransformPoint without adding positions, so it suits offsets, which do not
// depend on where the object stands.
Vector3 Transform::TransformVector(Vector3 vector) const {
    for (const Transform* t = this; t; t = t->_parent)
        vector = t->_localRotation * Vector3::Scale(t->_localScale, vector);
    return vector;
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformVector(vector) : vector;
    return InverseScale(_localScale, Quaternion::Inverse(_localRotation) * inParent);
}

// Unlike lossyScale, the matrix product also carries the skew that a rotated child gets under a
// non-uniformly scaled parent.
Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    return _parent ? _parent->localToWorldMatrix() * local : local;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

// Both refusals come before the first change, so a refused call leaves the hierarchy as it was. A
// null parent makes this a root and skips both checks.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // The walk starts at the new parent itself, so making an object its own parent is refused too.
    for (Transform* p = parent; p; p = p->_parent) {
        if (p == this) {
            Debug::LogError("Cannot make \"" + gameObject().name() + "\" a child of its own descendant \"" +
                            parent->gameObject().name() + "\"");
            return;
        }
    }
    // The new parent's level plus the height of the subtree being moved: a sum of 1000 is
    // accepted, 1001 is refused.
    if (parent && HierarchyBuilder::Level(*parent) + HierarchyBuilder::Height(*this) > MAX_HIERARCHY_DEPTH) {
        Debug::LogError("Cannot make \"" + gameObject().name() + "\" a child of \"" +
                        parent->gameObject().name() + "\": the hierarchy would be deeper than " +
                        std::to_string(MAX_HIERARCHY_DEPTH) + " levels");
        return;
    }
    // World values cost a walk up the chain each; only a move that keeps them needs them.
    Vector3 worldPosition, worldScale;
    Quaternion worldRotation;
    // Must be read before the links change, since these getters go through _parent.
    if (worldPositionStays) {
        worldPosition = position();
        worldRotation = rotation();
        worldScale = lossyScale();
    }

    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (parent) parent->_children.push_back(this);

    if (worldPositionStays) {
        // Runs after relinking because the setters convert through the new parent. Scale is
        // divided axis by axis: world scale 6 under a parent of scale 2 becomes local 3. Where the
        // parent's scale is 0 the divisor is 1, and the world scale is stored as it is.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        _localScale = parent
                          ? Vector3(worldScale.x / (parent->lossyScale().x == 0 ? 1 : parent->lossyScale().x),
                                    worldScale.y / (parent->lossyScale().y == 0 ? 1 : parent->lossyScale().y),
                                    worldScale.z / (parent->lossyScale().z == 0 ? 1 : parent->lossyScale().z))
                          : worldScale;
    }

    RefreshLayout();

    GameObject& go = gameObject();
    // A child lives in its parent's scene.
    if (parent && parent->gameObject().scene() != go.scene() && parent->gameObject().scene())
        parent->gameObject().scene()->TakeHierarchy(go);
    // Read before the refresh so that the callbacks run only when the new parent really changes
    // the active state. They come last, when links, placement and scene are already settled.
    const bool wasActive = go.activeInHierarchy();
    go.RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
    if (!wasActive && go.activeInHierarchy()) Lifecycle::Activate(go);
    if (wasActive && !go.activeInHierarchy()) Lifecycle::Deactivate(go);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("Transform child index " + std::to_string(index) + " out of bounds");
    return _children[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    std::size_t start = 0;
    // Each pass goes one level down: "arm/hand" looks for "arm" among the children, then for
    // "hand" among the children of that one. A missing name makes `at` null, which ends the loop
    // and is the result.
    while (at && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* child : at->_children) {
            if (child->gameObject().name() == name) {
                next = child;
                break;
            }
        }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at);
}

// True at any depth below the ancestor, and also for the transform itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        // Among the scene's roots, in scene order.
        const Scene* scene = gameObject().scene();
        if (!scene) return 0;
        int index = 0;
        for (std::size_t i = 0; i < scene->objectCount(); ++i) {
            const GameObject* go = scene->objectAt(i);
            if (go == &gameObject()) return index;
            // Only roots are counted: in the order A, child of A, B, the index of B is 1.
            if (!go->transform().parent()) ++index;
        }
        return 0;
    }
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    // Taken out first, so the index refers to the list without this child. Among A, B, C, moving A
    // to 2 gives B, C, A; a larger index is clamped to the same place and a negative one to the
    // front.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    // The count still includes this child, so it is one past the last slot and SetSiblingIndex
    // clamps it.
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

void Transform::RefreshLayout() {
    for (Transform* child : _children)
        child->RefreshLayout();
}

void Transform::DetachChildren() {
    // SetParent removes the child from _children, which is what ends the loop; a null parent is
    // never refused. Each child keeps its world placement.
    while (!_children.empty())
        _children.back()->SetParent(nullptr, true);
}

} // namespace Engine
