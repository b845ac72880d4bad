#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace Engine {

Scene::Scene(std::string name, std::string path, int buildIndex)
    : _name(std::move(name)), _path(std::move(path)), _buildIndex(buildIndex) {}

Scene::~Scene() {
    // No callbacks here; just make sure no object reaches a freed neighbour while going away.
    for (auto& go : _objects) {
        go->transform()._children.clear();
        go->transform()._parent = nullptr;
        go->_scene = nullptr;
    }
    _objects.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& go : _objects) {
        if (!go->transform().parent()) roots.push_back(go.get());
    }
    return roots;
}

int Scene::rootCount() const {
    int n = 0;
    for (const auto& go : _objects)
        n += go->transform().parent() == nullptr;
    return n;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    _objects.push_back(std::move(object));
    return _objects.back().get();
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    auto it =
        std::find_if(_objects.begin(), _objects.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == _objects.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    _objects.erase(it);
    owned->_scene = nullptr;
    return owned;
}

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
