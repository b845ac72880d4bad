/*
 * Copies an object tree in two passes. The first walks the original, makes a bare copy of each
 * object and its components in `staging`, links it under its copied parent, and records every
 * original with its copy in `map` and `pairs`. The second copies the reflected fields, with `map`
 * at hand to turn references to originals into references to copies.
 */
#include "engine/scene/HierarchyCloner.h"

#include "engine/reflect/CopyContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HierarchyBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace Engine {

namespace {

GameObject* CloneOne(Scene& staging, const GameObject& original, CopyContext& map,
                     std::vector<std::pair<const Component*, Component*>>& pairs) {
    const TypeInfo& transformType = *original.transform().type();
    GameObject* copy = GameObject::Create(original.name(), transformType, &staging);
    copy->SetTag(original.tag());
    if (!original.activeSelf()) copy->SetActive(false);
    map.Add(&original, copy);
    Transform& from = original.transform();
    Transform& to = copy->transform();
    map.Add(&from, &to);
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    pairs.emplace_back(&from, &to);
    // Starts at 1 because the transform came with Create and was paired above.
    for (std::size_t i = 1; i < original.components().size(); ++i) {
        const Component& c = *original.components()[i];
        if (!c.type() || !c.type()->create)
            throw std::runtime_error("Instantiate: component of \"" + original.name() +
                                     "\" has no registered type");
        Component* made = copy->AddComponent(*c.type());
        if (auto* b = dynamic_cast<Behaviour*>(made)) b->SetEnabled(c.enabled());
        map.Add(&c, made);
        pairs.emplace_back(&c, made);
    }
    return copy;
}

} // namespace

GameObject* HierarchyCloner::Clone(const GameObject& original, Scene& staging) {
    CopyContext map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // Depth first with a stack of its own, children in order: the copies are made (and their
    // settings copied) in the order a recursive walk would take, at any depth.
    struct Pending {
        const Transform* from;
        // Null only for the root, which is how the loop tells which copy to return.
        Transform* copyParent;
    };
    std::vector<Pending> pending{{&original.transform(), nullptr}};
    GameObject* root = nullptr;
    while (!pending.empty()) {
        // Taken by value, since pop_back ends the life of the entry.
        const Pending next = pending.back();
        pending.pop_back();
        GameObject* copy = CloneOne(staging, next.from->gameObject(), map, pairs);
        if (next.copyParent)
            HierarchyBuilder::Link(copy->transform(), *next.copyParent);
        else
            root = copy;
        // Pushed last to first, so children A, B, C pop as A, B, C, with all of A's subtree before
        // B. Link appends, so the copies keep that order.
        for (int i = next.from->childCount() - 1; i >= 0; --i)
            pending.push_back({next.from->GetChild(i), &copy->transform()});
    }
    // Link leaves the active state alone, so this has to follow the last link.
    HierarchyBuilder::RefreshActive(*root);
    // Waits until `map` is complete: a field of the root may refer to the last child, which has no
    // copy until the walk ends.
    for (auto& [from, to] : pairs) {
        if (from->type()) from->type()->CopyFields(from, to, map);
    }
    return root;
}

} // namespace Engine
