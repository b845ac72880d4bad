#pragma once

#include "engine/core/ObjectTable.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/ComponentCast.h"

#include <string>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Transform;
struct TypeInfo;

// Base of everything the scene and the asset database hold: scene objects, components, assets.
// Each object has an instance id and a slot in the ObjectTable that Ref<T> reads.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return _instanceId; }

    // Ids for objects made later that must number as if they were made now (their ids seed
    // per-object random streams): ReserveInstanceIds takes `count` ids off the counter and
    // returns the first; while an IdBlock is open, new objects take its ids in turn, and the
    // counter's once the block is used up.
    static int ReserveInstanceIds(int count);
    class IdBlock {
    public:
        IdBlock(int& next, int end);
        ~IdBlock();
        IdBlock(const IdBlock&) = delete;
        IdBlock& operator=(const IdBlock&) = delete;

    private:
        IdBlock* _outer;
        friend class Object;
        int& _next;
        int _end;
    };
    ObjectTable::Handle handle() const { return _handle; }

    // Scene objects and assets keep a name of their own (NamedObject); a component's is its
    // object's. So components carry no string: the frame walks them, and the less each one holds,
    // the fewer cache lines a walk over many of them reads.
    virtual const std::string& name() const = 0;
    virtual void SetName(std::string name) = 0;

    // True from the call to Destroy until the object goes away at the end of the frame.
    bool IsDestroyQueued() const { return _destroyQueued; }

    // The reflected type of this object, or nullptr for objects made outside the registry.
    const TypeInfo* type() const { return _type; }

    // Copies a scene object with its children into the parent's scene, else into
    // SceneManager::SceneForNewObjects() (see Instantiate in the handbook): components are made
    // fresh and their settings copied; references into the copied hierarchy point at the copies.
    // The copies wake at once when active (in a scene still waiting to be made active, with it).
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    static GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
    // Copies the component's whole scene object and returns the copy's matching component.
    template <typename T>
    static T* Instantiate(const T& original, Transform* parent = nullptr, bool worldPositionStays = false) {
        return static_cast<T*>(InstantiateComponent(original, parent, worldPositionStays));
    }
    template <typename T>
    static T* Instantiate(const T& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr) {
        return static_cast<T*>(InstantiateComponent(original, position, rotation, parent));
    }

    // Takes effect at the end of the frame (after `delaySeconds` of scaled time when given):
    // OnDisable and OnDestroy run, the object is freed and every Ref to it reads empty.
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    // Destroys at once. Meant for editors, tools and tests; game code uses Destroy. Called from a
    // lifecycle method it waits for the end of the frame, like Destroy.
    static void DestroyImmediate(Object* object);
    // Moves a root scene object into the scene that survives scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    // Components of type T in every loaded scene, in scene order (objects in creation order,
    // components in the order they were added).
    template <typename T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false);

protected:
    static Component* InstantiateComponent(const Component& original, Transform* parent,
                                           bool worldPositionStays);
    static Component* InstantiateComponent(const Component& original, Vector3 position, Quaternion rotation,
                                           Transform* parent);
    static Component* MatchingComponentOnRoot(const Component& original, GameObject* copy);
    // Calls `visit` for every component of every loaded scene, in scene order.
    static void ForEachSceneComponent(bool includeInactive, void (*visit)(Component*, void*), void* context);

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    friend class Lifecycle;
    friend class TypeRegistry;

    ObjectTable::Handle _handle;
    int _instanceId;
    bool _destroyQueued = false; // beside the id, in what would be padding
    const TypeInfo* _type = nullptr;
};

template <typename T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    ForEachSceneComponent(
        includeInactive,
        [](Component* c, void* out) {
            if (auto* t = ComponentCast<T>(c)) static_cast<std::vector<T*>*>(out)->push_back(t);
        },
        &found);
    return found;
}

template <typename T>
T* Object::FindObjectOfType(bool includeInactive) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

} // namespace Engine
