#pragma once

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Engine {

template <typename T>
struct Fields;

enum class Space { World, Self };

// Position, rotation and scale of a scene object, relative to its parent. World values are
// derived from the parent chain on demand.
class Transform : public Component {
public:
    static void Reflect(Fields<Transform>& fields);

    // How many levels a hierarchy may have, a root alone being one. World values and the walks
    // over children recurse once per level, so the limit keeps them far inside the stack; scene
    // and prefab files beyond it are refused, and SetParent refuses to go past it.
    static constexpr int MAX_HIERARCHY_DEPTH = 1000;

    // World placement.
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // World scale, exact for uniform parent scales and without rotated non-uniform parents.
    Vector3 lossyScale() const;

    // Placement relative to the parent.
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) {
        _localPosition = position;
        OnLocalPositionChanged();
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation) { _localRotation = rotation; }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { _localRotation = Quaternion::Euler(degrees); }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) { _localScale = scale; }
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
        _localRotation = rotation;
        SetLocalPosition(position);
    }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation) {
        SetPosition(position);
        SetRotation(rotation);
    }

    // Unit axes of the object in world space.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    // Turns the object so that its forward axis points along `direction`.
    void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }

    // Moves along the object's own axes (Self) or the world axes (World); scale does not apply.
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    // Rotates by Euler angles in degrees about the object's own axes (Self) or the world axes.
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());

    // Local <-> world conversions: points take position, rotation and scale; directions only
    // rotation; vectors rotation and scale.
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;
    Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return Quaternion::Inverse(rotation()) * direction;
    }
    Vector3 TransformVector(Vector3 vector) const;
    Vector3 InverseTransformVector(Vector3 vector) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    // Hierarchy.
    Transform* parent() const { return _parent; }
    Transform& root();
    // With worldPositionStays the object keeps its world placement; otherwise its local values
    // are kept and it moves with the new parent. Refuses (with an error) to make a cycle or a
    // hierarchy deeper than MAX_HIERARCHY_DEPTH.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // First direct child of that name, or a path "a/b/c" of names below this transform.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Recomputes placement that depends on the parent (UI rectangles), for this transform and
    // everything below it. Plain transforms have none of their own; the call reaches children.
    virtual void RefreshLayout();

protected:
    // A placement that depends on other values (a UI rectangle's anchored position) follows a
    // move made through the position setters.
    virtual void OnLocalPositionChanged() {}
    // Stores the local position without that notice, for layouts that derive it.
    void StoreLocalPosition(Vector3 position) { _localPosition = position; }

private:
    friend class GameObject;
    friend class HierarchyBuilder;
    friend class SceneLoader;
    friend class Scene;
    friend class Lifecycle;

    Vector3 _localPosition = Vector3::zero();
    Quaternion _localRotation = Quaternion::identity();
    Vector3 _localScale = Vector3::one();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

} // namespace Engine
