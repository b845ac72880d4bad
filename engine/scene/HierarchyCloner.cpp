#include "engine/scene/HierarchyCloner.h"

#include "engine/reflect/CopyContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace Engine {

namespace {

GameObject* CloneInto(Scene& staging, const GameObject& original, CopyContext& map,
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
    for (int i = 0; i < from.childCount(); ++i) {
        GameObject* child = CloneInto(staging, from.GetChild(i)->gameObject(), map, pairs);
        child->transform().SetParent(&to, false);
    }
    return copy;
}

} // namespace

GameObject* HierarchyCloner::Clone(const GameObject& original, Scene& staging) {
    CopyContext map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* root = CloneInto(staging, original, map, pairs);
    for (auto& [from, to] : pairs) {
        if (from->type()) from->type()->CopyFields(from, to, map);
    }
    return root;
}

} // namespace Engine
