/*
 * Numbers and registers each object as it is constructed, and implements the static calls that
 * copy, destroy and walk scene objects. Every form of Instantiate ends in one helper, which clones
 * into a scene of its own, moves the copy to its target scene, places it and only then wakes it.
 * The component forms copy the whole owning object and then look up the counterpart on the copy.
 * Destruction is handed to Lifecycle, which decides when the object is freed.
 */
#include "engine/scene/Object.h"

#include "engine/core/Debug.h"
#include "engine/reflect/CopyContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HierarchyCloner.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <stdexcept>

namespace Engine {

namespace {
int g_nextInstanceId = 1;
// The innermost open block, or null when ids come from the counter; the enclosing blocks are
// chained through _outer.
Object::IdBlock* g_idBlock = nullptr;

GameObject* InstantiateHierarchy(const GameObject& original, Transform* parent, bool worldPositionStays,
                                 const Vector3* position, const Quaternion* rotation) {
    // A scene that is not running, so the half-built copy gets no lifecycle calls. Whatever it
    // still holds on leaving this function is freed with it, hence the move to the target below.
    Scene staging("instantiate");
    GameObject* root = HierarchyCloner::Clone(original, staging);
    root->SetName(original.name() + " (Clone)");
    Scene& target = parent ? *parent->gameObject().scene() : SceneManager::SceneForNewObjects();
    target.TakeHierarchy(*root);
    Transform& t = root->transform();
    if (parent) {
        if (worldPositionStays) {
            t.SetParent(parent, false);
            t.SetPosition(original.transform().position());
            t.SetRotation(original.transform().rotation());
        } else {
            t.SetParent(parent, false);
        }
    }
    t.RefreshLayout();
    if (position) t.SetPosition(*position);
    if (rotation) t.SetRotation(*rotation);
    // Last, so that Awake and OnEnable see the final scene, parent, position and rotation. An
    // inactive copy stays asleep.
    if (root->activeInHierarchy()) Lifecycle::Activate(*root);
    return root;
}

} // namespace

// With a block at _next 10 and _end 12, two objects get 10 and 11 and the third takes the
// counter's next id.
Object::Object()
    : _handle(ObjectTable::Add(this)),
      _instanceId(g_idBlock && g_idBlock->_next < g_idBlock->_end ? g_idBlock->_next++ : g_nextInstanceId++) {
}

// With the counter at 7, a count of 3 returns 7 and leaves 10. A zero or negative count reserves
// nothing.
int Object::ReserveInstanceIds(int count) {
    const int first = g_nextInstanceId;
    g_nextInstanceId += count > 0 ? count : 0;
    return first;
}

// Holds `next` by reference: the caller's variable advances with each id used and must outlive the
// block.
Object::IdBlock::IdBlock(int& next, int end) : _outer(g_idBlock), _next(next), _end(end) {
    g_idBlock = this;
}

// Restores the enclosing block, so nested blocks must close in the reverse of the order they
// opened.
Object::IdBlock::~IdBlock() {
    g_idBlock = _outer;
}

Object::~Object() {
    ObjectTable::Remove(_handle);
}

GameObject* Object::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return InstantiateHierarchy(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Object::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    return InstantiateHierarchy(original, parent, false, &position, &rotation);
}

// A component's copy is a copy of its whole object (with children), as in the mainstream engines.
Component* Object::InstantiateComponent(const Component& original, Transform* parent,
                                        bool worldPositionStays) {
    GameObject* copy =
        InstantiateHierarchy(original.gameObject(), parent, worldPositionStays, nullptr, nullptr);
    return MatchingComponentOnRoot(original, copy);
}

Component* Object::InstantiateComponent(const Component& original, Vector3 position, Quaternion rotation,
                                        Transform* parent) {
    GameObject* copy = InstantiateHierarchy(original.gameObject(), parent, false, &position, &rotation);
    return MatchingComponentOnRoot(original, copy);
}

// Matches by position in the component list, which relies on the clone keeping the original's
// component order.
Component* Object::MatchingComponentOnRoot(const Component& original, GameObject* copy) {
    const auto& from = original.gameObject().components();
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i].get() == &original) return copy->components()[i].get();
    }
    return nullptr;
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    Lifecycle::QueueDestroy(*object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    // Freeing now could free the object whose method is running, or one a walk is about to visit.
    if (Lifecycle::InCallback()) {
        Lifecycle::QueueDestroy(*object, 0.0f);
    } else {
        Lifecycle::DestroyNow(*object);
    }
}

void Object::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform().parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects; \"" + object->name() +
                          "\" has a parent");
        return;
    }
    SceneManager::PersistentScene().TakeHierarchy(*object);
}

// `visit` must not add or remove components on the object being walked, since that would
// invalidate the inner loop's iterators.
void Object::ForEachSceneComponent(bool includeInactive, void (*visit)(Component*, void*), void* context) {
    SceneManager::ForEachLoadedScene([&](Scene& scene) {
        for (std::size_t i = 0; i < scene.objectCount(); ++i) {
            GameObject* go = scene.objectAt(i);
            if (!includeInactive && !go->activeInHierarchy()) continue;
            for (const auto& c : go->components())
                visit(c.get(), context);
        }
    });
}

} // namespace Engine
