#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/NamedObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Scene;
class Transform;
struct TypeInfo;

// A scene object: a name, a tag, an active switch, a Transform and a list of components.
// Objects belong to a scene, which owns them; everyone else holds Ref<GameObject>.
class GameObject final : public NamedObject {
public:
    // Creates an active object at the origin, a root of the active scene.
    static GameObject* Create(std::string name = "GameObject");
    // Creates an object whose transform is of the given Transform type (RectTransform for UI).
    static GameObject* Create(std::string name, const TypeInfo& transformType, Scene* scene = nullptr);
    ~GameObject() override;

    Transform& transform() const { return *_transform; }
    Scene* scene() const { return _scene; }

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Components of objects that become active in the hierarchy wake (first time) and get
    // OnEnable; those that stop being active get OnDisable. Both happen before SetActive returns.
    void SetActive(bool active);

    // Adds a component; on an active object it wakes at once (Awake, OnEnable).
    template <typename T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    void GetComponents(std::vector<T*>& out) const;
    // This object first, then its children depth first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents up to the root.
    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // The first active object with this name / tag in the loaded scenes, in scene order.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class Transform;
    friend class HierarchyBuilder;
    friend class Scene;
    friend class SceneManager;
    friend class Lifecycle;
    friend class SceneLoader;
    friend class Object;

    GameObject(std::string name, const TypeInfo& transformType);
    Component* Attach(std::unique_ptr<Component> component, const TypeInfo& type);
    // Visits this object and its descendants, pre-order.
    template <typename F>
    void Walk(bool includeInactive, F&& visit) const {
        WalkImpl(
            includeInactive, [](const GameObject& go, void* f) { (*static_cast<F*>(f))(go); }, &visit);
    }
    void WalkImpl(bool includeInactive, void (*visit)(const GameObject&, void*), void* context) const;
    const GameObject* parentObject() const;
    void RefreshActiveInHierarchy(bool parentActive);

    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    Scene* _scene = nullptr;
    std::size_t _sceneIndex = 0; // place in the scene's object list
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
};

} // namespace Engine

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ComponentCast.h"

namespace Engine {

template <typename T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    return static_cast<T*>(AddComponent(TypeRegistry::Get<T>()));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components) {
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    Walk(includeInactive, [&](const GameObject& go) {
        if (!found) found = go.GetComponent<T>();
    });
    return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    Walk(includeInactive, [&](const GameObject& go) { go.GetComponents<T>(found); });
    return found;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parentObject()) {
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

} // namespace Engine

// Transform after the templates: it includes this header itself.
#include "engine/scene/Transform.h"
