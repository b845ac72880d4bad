/*
 * Builds scene objects from registered types, switches them on and off and searches the loaded
 * scenes for them. Create places a new object in its scene before Lifecycle activates it. Whether
 * an object is active in the hierarchy is cached in each object: SetActive refreshes that flag
 * through the subtree first and then reports a real change to Lifecycle, while the walks and
 * searches just read it.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace Engine {

GameObject::GameObject(std::string name, const TypeInfo& transformType) {
    SetName(std::move(name));
    auto made = transformType.create();
    // `made` keeps ownership until the type is confirmed, so the throw below does not leak the new
    // object.
    auto* transform = dynamic_cast<Transform*>(made.get());
    if (!transform) throw std::invalid_argument("\"" + transformType.name + "\" is not a Transform type");
    made.release();
    _transform = static_cast<Transform*>(Attach(std::unique_ptr<Component>(transform), transformType));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return Create(std::move(name), TypeRegistry::Get<Transform>());
}

GameObject* GameObject::Create(std::string name, const TypeInfo& transformType, Scene* scene) {
    Scene& target = scene ? *scene : SceneManager::SceneForNewObjects();
    std::unique_ptr<GameObject> made(new GameObject(std::move(name), transformType));
    GameObject* go = target.Adopt(std::move(made));
    Lifecycle::Activate(*go);
    return go;
}

// Sets the back pointer and the type but wakes nothing; waking is left to Create and AddComponent,
// once the component is in the list. The returned pointer survives growth of the vector, which
// moves only the owning pointers.
Component* GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    component->_gameObject = this;
    component->_type = &type;
    _components.push_back(std::move(component));
    return _components.back().get();
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (type.kind != TypeInfo::Kind::Component || !type.create)
        throw std::invalid_argument("\"" + type.name + "\" is not a component type that can be added");
    auto made = type.create();
    auto* component = static_cast<Component*>(made.release());
    // The constructor has already given the object its one Transform, so a second is destroyed and
    // refused.
    if (dynamic_cast<Transform*>(component)) {
        delete component;
        throw std::invalid_argument("\"" + name() + "\" already has a Transform");
    }
    Component* added = Attach(std::unique_ptr<Component>(component), type);
    Lifecycle::WakeAndEnable(*added);
    return added;
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    // A child switched off itself stays inactive under an active parent, and passes that on to its
    // own children.
    _activeInHierarchy = parentActive && _activeSelf;
    for (Transform* child : _transform->_children)
        child->gameObject().RefreshActiveInHierarchy(_activeInHierarchy);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool wasActive = _activeInHierarchy;
    _activeSelf = active;
    const Transform* parent = _transform->parent();
    // A root has no parent to hold it back, so it counts as having an active one.
    RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
    // Only a change of the combined state is reported: switching on a child of an inactive parent
    // sets _activeSelf, but the flag is false before and after, so neither call is made.
    if (!wasActive && _activeInHierarchy) Lifecycle::Activate(*this);
    if (wasActive && !_activeInHierarchy) Lifecycle::Deactivate(*this);
}

void GameObject::WalkImpl(bool includeInactive, void (*visit)(const GameObject&, void*),
                          void* context) const {
    // Stopping here skips the whole subtree, since nothing below an inactive object is active in
    // the hierarchy.
    if (!includeInactive && !_activeInHierarchy) return;
    visit(*this, context);
    // Index loop: a visit may not add children, but reading the size each time costs nothing.
    for (std::size_t i = 0; i < _transform->_children.size(); ++i)
        _transform->_children[i]->gameObject().WalkImpl(includeInactive, visit, context);
}

const GameObject* GameObject::parentObject() const {
    const Transform* parent = _transform->parent();
    return parent ? &parent->gameObject() : nullptr;
}

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    SceneManager::ForEachLoadedScene([&](Scene& scene) {
        // Once a match is found, the remaining scenes are still visited but their loops end at
        // once.
        for (std::size_t i = 0; i < scene.objectCount() && !found; ++i) {
            GameObject* go = scene.objectAt(i);
            if (go->activeInHierarchy() && go->name() == name) found = go;
        }
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    // Gathers the matches from all loaded scenes before taking the first, so an early match does
    // not shorten the search.
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> found;
    SceneManager::ForEachLoadedScene([&](Scene& scene) {
        for (std::size_t i = 0; i < scene.objectCount(); ++i) {
            GameObject* go = scene.objectAt(i);
            if (go->activeInHierarchy() && go->_tag == tag) found.push_back(go);
        }
    });
    return found;
}

} // namespace Engine
