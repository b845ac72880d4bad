/*
 * Links transforms into a tree and works out active flags and depths for it. Link touches only the
 * parent pointer and the child list, so the flags follow a new parent only after RefreshActive.
 * Walks down the tree keep their own stack instead of recursing, so a deep hierarchy cannot
 * exhaust the call stack.
 */
#include "engine/scene/HierarchyBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <utility>
#include <vector>

namespace Engine {

void HierarchyBuilder::Link(Transform& child, Transform& parent) {
    child._parent = &parent;
    parent._children.push_back(&child);
}

void HierarchyBuilder::RefreshActive(GameObject& root) {
    const Transform* parent = root.transform().parent();
    root._activeInHierarchy = (!parent || parent->gameObject()._activeInHierarchy) && root._activeSelf;
    std::vector<Transform*> pending(root.transform()._children.begin(), root.transform()._children.end());
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        GameObject& go = t->gameObject();
        // Children are pushed only after their parent's flag is set, so the value read here is
        // already current.
        go._activeInHierarchy = t->_parent->gameObject()._activeInHierarchy && go._activeSelf;
        pending.insert(pending.end(), t->_children.begin(), t->_children.end());
    }
}

int HierarchyBuilder::Level(const Transform& transform) {
    int level = 1;
    for (const Transform* p = transform._parent; p; p = p->_parent)
        ++level;
    return level;
}

int HierarchyBuilder::Height(const Transform& transform) {
    int height = 0;
    // Levels count from 1: a lone transform has height 1, and one with a grandchild at its deepest
    // has height 3.
    std::vector<std::pair<const Transform*, int>> pending{{&transform, 1}};
    while (!pending.empty()) {
        auto [t, level] = pending.back();
        pending.pop_back();
        if (level > height) height = level;
        for (const Transform* child : t->_children)
            pending.emplace_back(child, level + 1);
    }
    return height;
}

} // namespace Engine
