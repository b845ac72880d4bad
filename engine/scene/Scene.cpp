/*
 * Owns scene objects in one ordered list and moves them between scenes without shifting that list
 * each time. Each object remembers its index, so Release finds it directly and leaves an empty
 * entry; readers close the holes before they look. TakeHierarchy joins the two halves, releasing
 * from the old scene and adopting here.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace Engine {

Scene::Scene(std::string name, std::string path, int buildIndex)
    : _name(std::move(name)), _path(std::move(path)), _buildIndex(buildIndex) {}

Scene::~Scene() {
    // No callbacks here; just make sure no object reaches a freed neighbour while going away.
    CloseHoles();
    for (auto& go : _objects) {
        go->transform()._children.clear();
        go->transform()._parent = nullptr;
        go->_scene = nullptr;
    }
    _objects.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    CloseHoles();
    std::vector<GameObject*> roots;
    for (const auto& go : _objects) {
        if (!go->transform().parent()) roots.push_back(go.get());
    }
    return roots;
}

int Scene::rootCount() const {
    CloseHoles();
    int n = 0;
    for (const auto& go : _objects)
        n += go->transform().parent() == nullptr;
    return n;
}

// The index counts holes too, because it must name the real entry in the list until the next
// compaction.
GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    object->_sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
    return _objects.back().get();
}

// Returns null, changing nothing, when the object is not at its recorded place in this scene.
std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    if (object._scene != this || object._sceneIndex >= _objects.size() ||
        _objects[object._sceneIndex].get() != &object)
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(_objects[object._sceneIndex]);
    ++_holes;
    owned->_scene = nullptr;
    return owned;
}

// Slides survivors down in order and renumbers them: A, hole, C becomes A, C, with C's index going
// from 2 to 1.
void Scene::CloseHolesNow() const {
    std::size_t out = 0;
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        if (!_objects[i]) continue;
        _objects[i]->_sceneIndex = out;
        if (i != out) _objects[out] = std::move(_objects[i]);
        ++out;
    }
    _objects.resize(out);
    _holes = 0;
}

// The hierarchy is gathered first, then moved in walk order. Objects already here keep their
// place.
void Scene::TakeHierarchy(GameObject& object) {
    std::vector<GameObject*> hierarchy;
    object.Walk(true, [&](const GameObject& go) { hierarchy.push_back(const_cast<GameObject*>(&go)); });
    for (GameObject* go : hierarchy) {
        Scene* from = go->scene();
        if (from == this) continue;
        std::unique_ptr<GameObject> owned = from ? from->Release(*go) : nullptr;
        if (owned) Adopt(std::move(owned));
    }
}

} // namespace Engine
