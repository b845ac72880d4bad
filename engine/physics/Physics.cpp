#include "engine/physics/Physics.h"

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/PhysicsStep.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace Engine {

namespace {

// Contact points farther apart than this are near misses Bullet keeps for the next step, not touches.
constexpr float kTouchDistance = 0.01f;
const Vector3 kDefaultGravity(0.0f, -9.81f, 0.0f);

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
bool Finite(const btQuaternion& q) {
    return std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsZero(Vector3 v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Two colliders touching in this step; their contact points are contacts[first, first + count)
// as `a` sees them (normals pointing towards a). `a` is the one made first, so that who hears
// first does not depend on where the colliders sit in memory.
struct TouchingPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::uint32_t first = 0, count = 0;
};

// A report waiting for delivery. The colliders are held through Ref and looked up again before
// each telling, because an earlier listener may have removed them. The range points into
// World::contacts and is empty for Exit.
struct PendingReport {
    enum class Kind { Enter, Stay, Exit } kind;
    Ref<Collider> a, b;
    std::uint32_t first = 0, count = 0;
};

// The library's tree of boxes takes each new box down the branch nearest to it and does not
// rebalance on insertion: boxes arriving in the order a scene lays them out, row after row, make it
// about as deep as a row is long, and every insertion, overlap search and move walks that depth.
// A large batch of new bodies has its boxes put into the tree in a spread order instead (the
// batch's positions with their bits reversed), which grows a shallow tree. What the solver sees
// keeps the order the bodies were made in: the world's lists, the proxies' ids (which orient each
// pair), and the pairs each new body finds with those made before it, body after body. Where one
// new body overlaps several others at once, the library lists those pairs in the order its tree
// walk meets them, and a large batch by the others' age, so such a pile can come out otherwise
// than it would have, body by body, in the last bits. A batch small enough for the depth not to
// matter is put in as it comes, exactly as the library would.
struct SpreadBroadphase : btDbvtBroadphase {
    static constexpr std::size_t kSpreadFrom = 256;

    bool batching = false;
    std::vector<btDbvtProxy*> pending; // made while batching, in the order they were made
    // Room for a spread batch, kept from one to the next.
    std::vector<btDbvtVolume> boxes;
    std::vector<btDbvtNode*> leaves, fresh;
    std::vector<std::pair<btDbvtProxy*, btDbvtProxy*>> pairs, sorted;
    std::vector<std::uint32_t> starts;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* user, int group, int mask, btDispatcher* dispatcher) override {
        if (!batching)
            return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, user, group, mask, dispatcher);
        // As the library makes one, without its place in the tree or its pairs yet (Flush).
        auto* proxy =
            new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(aabbMin, aabbMax, user, group, mask);
        proxy->stage = m_stageCurrent;
        proxy->m_uniqueId = ++m_gid;
        proxy->leaf = nullptr;
        pending.push_back(proxy);
        return proxy;
    }

    // The new leaf joins the current stage's list, as the library's own insertion does.
    void Link(btDbvtProxy* proxy) {
        proxy->links[0] = nullptr;
        proxy->links[1] = m_stageRoots[m_stageCurrent];
        if (proxy->links[1]) proxy->links[1]->links[0] = proxy;
        m_stageRoots[m_stageCurrent] = proxy;
    }

    // Each pending box's pairs with the boxes that were there before it, as it would have found
    // them had it gone in alone: those made later find it themselves.
    struct FoundBefore : btDbvt::ICollide {
        SpreadBroadphase* broadphase = nullptr;
        btDbvtProxy* proxy = nullptr;
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<btDbvtProxy*>(leaf->data);
            if (other == proxy || other->m_uniqueId > proxy->m_uniqueId) return;
            broadphase->m_paircache->addOverlappingPair(other, proxy);
            ++broadphase->m_newpairs;
        }
    };

    // The library's removal of a proxy, for one whose pairs are gone already: the library's own
    // searches every pair for it twice (the world's cleaning, then the pair cache's removal),
    // which made taking a body out cost as much as the world has pairs.
    void DestroyWithoutPairs(btBroadphaseProxy* handle) {
        auto* proxy = static_cast<btDbvtProxy*>(handle);
        m_sets[proxy->stage == STAGECOUNT ? FIXED_SET : DYNAMIC_SET].remove(proxy->leaf);
        btDbvtProxy*& list = m_stageRoots[proxy->stage];
        if (proxy->links[0])
            proxy->links[0]->links[1] = proxy->links[1];
        else
            list = proxy->links[1];
        if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
        btAlignedFree(proxy);
        m_needcleanup = true;
    }

    // Every overlap of two leaves with at least one of them new, the one made first first: from a
    // walk of the tree against itself, or of the tree for one new box (With), which keeps only
    // its pairs with older boxes, since each newer one finds it itself.
    struct NewPairs : btDbvt::ICollide {
        int firstNew = 0;
        std::vector<std::pair<btDbvtProxy*, btDbvtProxy*>>* out = nullptr;
        btDbvtProxy* proxy = nullptr;
        NewPairs& With(btDbvtProxy* box) {
            proxy = box;
            return *this;
        }
        void Process(const btDbvtNode* a, const btDbvtNode* b) override {
            auto* pa = static_cast<btDbvtProxy*>(a->data);
            auto* pb = static_cast<btDbvtProxy*>(b->data);
            if (pa == pb) return;
            if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
            if (pb->m_uniqueId >= firstNew) out->emplace_back(pa, pb);
        }
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<btDbvtProxy*>(leaf->data);
            if (other != proxy && other->m_uniqueId < proxy->m_uniqueId) out->emplace_back(other, proxy);
        }
    };

    // The library's way for a few new boxes: each walks the tree from the root for its pairs with
    // the boxes before it.
    void PairPendingOneByOne() {
        FoundBefore found;
        found.broadphase = this;
        for (btDbvtProxy* proxy : pending) {
            found.proxy = proxy;
            for (const btDbvt& set : m_sets)
                if (set.m_root) set.collideTV(set.m_root, proxy->leaf->volume, found);
        }
        pending.clear();
    }

    // However the batch ends, an exception included (no room for the lists above): a proxy left
    // out of the tree would break the next step. What Flush did not finish is done the library's
    // way, which needs no room but the pairs' own.
    void FlushAnyway() noexcept {
        try {
            Flush();
            return;
        } catch (...) {
        }
        batching = false;
        for (btDbvtProxy* proxy : pending) {
            if (proxy->leaf) continue;
            proxy->leaf =
                m_sets[DYNAMIC_SET].insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
            Link(proxy);
        }
        PairPendingOneByOne();
    }

    // `pairs` into `sorted`, by the newer box's id, then the older's. The newer one is always of
    // the batch, whose ids run on from `firstNew`: the pairs are dealt out by it in one pass (a
    // sort of all of them grew faster than the batch) and only each box's few are sorted.
    void SortByNewer(int firstNew, std::size_t count) {
        starts.assign(count + 1, 0);
        for (const auto& pair : pairs)
            ++starts[static_cast<std::size_t>(pair.second->m_uniqueId - firstNew) + 1];
        for (std::size_t i = 0; i < count; ++i)
            starts[i + 1] += starts[i];
        sorted.resize(pairs.size());
        for (const auto& pair : pairs)
            sorted[starts[static_cast<std::size_t>(pair.second->m_uniqueId - firstNew)]++] = pair;
        std::uint32_t from = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // starts[i] now ends box i's pairs.
            std::sort(sorted.begin() + from, sorted.begin() + starts[i],
                      [](const auto& x, const auto& y) { return x.first->m_uniqueId < y.first->m_uniqueId; });
            from = starts[i];
        }
    }

    void Flush() {
        batching = false;
        if (pending.empty()) return;
        const std::size_t count = pending.size();
        btDbvt& tree = m_sets[DYNAMIC_SET];
        if (count < kSpreadFrom) {
            for (btDbvtProxy* proxy : pending) {
                proxy->leaf = tree.insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
                Link(proxy);
            }
        } else {
            // Each box as large as the first step will make it (the contact threshold it adds, then
            // the tree's margin): that step then finds every box still inside its leaf and moves
            // none, where it would otherwise take each out of the tree and put it back. The boxes
            // are read once in the bodies' order, so the spread insertion reads no proxy.
            const btScalar fat = gContactBreakingThreshold + gDbvtMargin;
            const btVector3 grow(fat, fat, fat);
            // All the room first: past this point nothing throws before the tree is whole.
            boxes.resize(count);
            leaves.resize(count);
            fresh.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                boxes[i] = btDbvtVolume::FromMM(pending[i]->m_aabbMin - grow, pending[i]->m_aabbMax + grow);
            // Every step reads the leaves body after body, so each goes into a node taken in the
            // bodies' order: the tree makes a new leaf in its spare node, which is set to that
            // body's before the leaf goes in. A leaf that ends up elsewhere moves there after; one
            // whose node the tree spent on a branch stays where it is.
            for (btDbvtNode*& node : fresh)
                node = static_cast<btDbvtNode*>(btAlignedAlloc(sizeof(btDbvtNode), 16));
            unsigned bits = 0;
            while ((std::size_t{1} << bits) < count)
                ++bits;
            for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
                std::size_t at = 0;
                for (unsigned b = 0; b < bits; ++b)
                    at |= ((i >> b) & 1u) << (bits - 1 - b);
                if (at >= count) continue;
                if (tree.m_free) btAlignedFree(tree.m_free);
                tree.m_free = fresh[at];
                leaves[at] = tree.insert(boxes[at], pending[at]);
                if (tree.m_free == fresh[at])
                    tree.m_free = nullptr;
                else if (leaves[at] != fresh[at])
                    fresh[at] = nullptr;
            }
            for (std::size_t i = 0; i < count; ++i) {
                btDbvtNode* node = leaves[i];
                if (fresh[i] && fresh[i] != node) {
                    btDbvtNode* old = node;
                    node = new (fresh[i]) btDbvtNode(*old);
                    if (btDbvtNode* parent = old->parent)
                        parent->childs[parent->childs[1] == old ? 1 : 0] = node;
                    else
                        tree.m_root = node;
                    btAlignedFree(old);
                }
                pending[i]->leaf = node;
                Link(pending[i]);
            }
        }
        if (count < kSpreadFrom) {
            PairPendingOneByOne();
            return;
        }
        // A large batch adds its pairs in the order the boxes were made: each box's pairs with
        // those before it, by their order too. A batch that is much of the tree finds them in one
        // walk of the tree against itself and the fixed set, cheaper than a walk from the root for
        // each new box; a few hundred new boxes in a large world walk from the root each.
        NewPairs found;
        found.firstNew = pending.front()->m_uniqueId;
        found.out = &pairs;
        pairs.clear();
        btDbvt& fixed = m_sets[FIXED_SET];
        if (count * 4 >= static_cast<std::size_t>(tree.m_leaves + fixed.m_leaves)) {
            tree.collideTTpersistentStack(tree.m_root, tree.m_root, found);
            if (fixed.m_root) tree.collideTTpersistentStack(tree.m_root, fixed.m_root, found);
        } else {
            for (btDbvtProxy* proxy : pending)
                for (const btDbvt& set : m_sets)
                    if (set.m_root) set.collideTV(set.m_root, proxy->leaf->volume, found.With(proxy));
        }
        SortByNewer(found.firstNew, count);
        for (const auto& [before, after] : sorted)
            m_paircache->addOverlappingPair(before, after);
        m_newpairs += static_cast<int>(pairs.size());
        pending.clear();
    }
};

struct World {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    SpreadBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<PhysicsBody>> bodies; // in no order: removal swaps the last in
    // Registered colliders by Collider::_slot; a removed one leaves a hole until the list is
    // compacted, so that removing many stays linear.
    std::vector<Collider*> colliders;
    std::size_t holes = 0;
    // Each registered Rigidbody by its transform: a collider's body is the nearest one up its
    // hierarchy, found in as many lookups as the collider is deep.
    std::unordered_map<const Transform*, Rigidbody*> rigidbodyAt;
    // What changed since the last step, (re)built at the next: bodies, and colliders that may be
    // static (their owner is worked out then). In the order they changed, so a run is repeatable.
    std::vector<Rigidbody*> changedBodies;
    std::vector<Collider*> changedColliders;
    // Colliders removed since the last step, sorted there, so that the touching lists are purged
    // of them in one pass.
    std::vector<const Collider*> removed;

    // Kept from step to step so that a steady scene's reports allocate nothing.
    std::vector<TouchingPair> touching, previous;
    // Open-addressed indexes of those lists by pair (slot: index + 1, 0 empty), made only when
    // needed: the touching one holds the pairs of bodies with several colliders, the only ones
    // whose pair more than one manifold can hold; the previous one is made once a pair is not
    // where the last step's order puts it.
    std::vector<std::uint32_t> touchingIndex, previousIndex;
    std::vector<std::uint8_t> stillTouching; // by pair of `previous`: touching again this step
    // Whether a component's type hears collisions, by the type's identity (Tell).
    std::vector<std::pair<const std::type_info*, bool>> listenerTypes;
    std::vector<std::pair<std::uint32_t, ContactPoint>> found; // pair index, contact
    std::vector<ContactPoint> contacts;                        // grouped by pair
    std::vector<ContactPoint> flipped;                         // b's view of one pair
    std::vector<PendingReport> reports;
    // PhysicMaterial::revision() when the bodies' surfaces were last all copied.
    std::uint64_t materialRevision = PhysicMaterial::revision();

    World() { world.setGravity(ToBullet(kDefaultGravity)); }
    // Bodies taken out since the last step, still in the Bullet world: they leave it together
    // (RemoveRetired), since Bullet's own removal of one body searches every pair and every moving
    // body, which made taking a whole scene out quadratic.
    std::vector<std::unique_ptr<PhysicsBody>> retired;
    std::vector<const btCollisionObject*> leaving; // sorted, while they leave

    ~World() {
        for (auto& b : bodies)
            retired.push_back(std::move(b));
        bodies.clear();
        RemoveRetired();
    }

    void RemoveRetired() {
        if (retired.empty()) return;
        leaving.clear();
        for (const auto& r : retired)
            leaving.push_back(r->body.get());
        std::sort(leaving.begin(), leaving.end());
        const auto gone = [&](const btCollisionObject* o) {
            return std::binary_search(leaving.begin(), leaving.end(), o);
        };
        // Their pairs in one pass, so that no proxy's removal needs to look for its own.
        struct DropPairs : btOverlapCallback {
            const decltype(gone)* leaves;
            explicit DropPairs(const decltype(gone)* l) : leaves(l) {}
            bool processOverlap(btBroadphasePair& pair) override {
                return (*leaves)(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)) ||
                       (*leaves)(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
            }
        } drop(&gone);
        broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&drop, &dispatcher);
        // The moving bodies' list in one pass, keeping the order of those that stay.
        btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
        int kept = 0;
        for (int i = 0; i < moving.size(); ++i)
            if (!gone(moving[i])) moving[kept++] = moving[i];
        moving.resize(kept);
        // Each leaves the tree without the library's two searches of every pair for it.
        for (const auto& r : retired) {
            btCollisionObject* body = r->body.get();
            if (btBroadphaseProxy* proxy = body->getBroadphaseHandle()) {
                broadphase.DestroyWithoutPairs(proxy);
                body->setBroadphaseHandle(nullptr);
            }
            world.btCollisionWorld::removeCollisionObject(body);
        }
        retired.clear();
    }
};

// Kept outside the world so that a gravity set before the first collider or body registers is not
// lost.
Vector3 g_gravity = kDefaultGravity;
std::unique_ptr<World> g_world;

const PhysicMaterial* MaterialOf(const btCollisionObject* object, int childIndex) {
    auto* record = static_cast<PhysicsBody*>(object->getUserPointer());
    if (!record || record->colliders.empty()) return nullptr;
    const std::size_t i = childIndex >= 0 && static_cast<std::size_t>(childIndex) < record->colliders.size()
                              ? static_cast<std::size_t>(childIndex)
                              : 0;
    const Collider* collider = record->colliders[i];
    return collider ? collider->sharedMaterial() : nullptr;
}

// A body's surface is copied into its collision object's user fields, which the narrow phase has
// just read: a contact then follows no pointer to the record, the collider or its material, which
// at ten thousand bodies cost more than the rest of the contact. Friction and bounce are kept as
// their bits; the two combine modes share the third field, which stays negative (as Bullet leaves
// it) for a body whose colliders differ in material: those are read per collider.
struct Surface {
    float friction, bounce;
    PhysicMaterialCombine frictionCombine, bounceCombine;
};

Surface SurfaceOf(const PhysicMaterial* material) {
    const PhysicMaterial& m = material ? *material : PhysicMaterial::Default();
    return {m.dynamicFriction(), m.bounciness(), m.frictionCombine(), m.bounceCombine()};
}

void StoreSurface(PhysicsBody& record) {
    btRigidBody& body = *record.body;
    const Collider* first = record.colliders.empty() ? nullptr : record.colliders[0];
    const PhysicMaterial* material = first ? first->sharedMaterial() : nullptr;
    for (const Collider* c : record.colliders) {
        if (c && c != first && c->sharedMaterial() != material) {
            body.setUserIndex2(-1);
            return;
        }
    }
    const Surface surface = SurfaceOf(material);
    body.setUserIndex(std::bit_cast<int>(surface.friction));
    body.setUserIndex3(std::bit_cast<int>(surface.bounce));
    body.setUserIndex2(static_cast<int>(surface.frictionCombine) | static_cast<int>(surface.bounceCombine)
                                                                       << 4);
}

Surface SurfaceOf(const btCollisionObject* object, int childIndex) {
    const int modes = object->getUserIndex2();
    if (modes < 0) return SurfaceOf(MaterialOf(object, childIndex));
    return {std::bit_cast<float>(object->getUserIndex()), std::bit_cast<float>(object->getUserIndex3()),
            static_cast<PhysicMaterialCombine>(modes & 0xF), static_cast<PhysicMaterialCombine>(modes >> 4)};
}

// Friction and bounce of each new contact from the two colliders' materials and combine modes.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                      const btCollisionObjectWrapper* b, int, int indexB) {
    const Surface sa = SurfaceOf(a->getCollisionObject(), indexA);
    const Surface sb = SurfaceOf(b->getCollisionObject(), indexB);
    point.m_combinedFriction =
        PhysicMaterial::Combine(sa.friction, sa.frictionCombine, sb.friction, sb.frictionCombine);
    point.m_combinedRestitution =
        PhysicMaterial::Combine(sa.bounce, sa.bounceCombine, sb.bounce, sb.bounceCombine);
    return true;
}

// Makes the world on first use and connects it to the engine: the step and pose hooks, the reset
// hook and Bullet's global contact callback. Bullet calls that callback only for contacts where a
// body carries the custom material flag, which both build functions set.
World& TheWorld() {
    if (!g_world) {
        g_world = std::make_unique<World>();
        // The constructor has set the default gravity; this puts in the one asked for before the
        // world existed.
        g_world->world.setGravity(ToBullet(g_gravity));
        gContactAddedCallback = &CombineMaterials;
        PhysicsStep::Install(&Physics::Simulate);
        PhysicsStep::InstallPoseUpdate(&Physics::UpdatePoses);
        ClassState::RegisterReset(&Physics::Reset);
    }
    return *g_world;
}

Collider* ColliderAt(const PhysicsBody& record, int childIndex) {
    if (childIndex > 0 && static_cast<std::size_t>(childIndex) < record.colliders.size())
        return record.colliders[static_cast<std::size_t>(childIndex)];
    return record.firstCollider;
}

btTransform PoseOf(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// Whether the transform still shows the pose the world last wrote or read (exactly: any move by
// hand counts).
bool SamePose(const Transform& t, const PhysicsBody& record) {
    const Vector3 p = t.position(), s = record.syncedPosition;
    const Quaternion r = t.rotation(), q = record.syncedRotation;
    return p.x == s.x && p.y == s.y && p.z == s.z && r.x == q.x && r.y == q.y && r.z == q.z && r.w == q.w;
}

std::string ObjectName(const Component& c) {
    return "\"" + c.gameObject().name() + "\"";
}

} // namespace

// The parts of the world that read and write the components' private physics state.
struct PhysicsInternals {
    static void SaveState(Rigidbody& rb, const btRigidBody& body) {
        rb._velocity = FromBullet(body.getLinearVelocity());
        rb._angularVelocity = FromBullet(body.getAngularVelocity());
    }
    static void SetStaticBody(Collider& c, PhysicsBody* body) { c._staticBody = body; }
    static bool Registered(const Collider& c) { return c._registered; }
    static void Rebuild(World& w);
    static void Prepare(World& w);
    static void Publish(World& w);
    static void UpdatePoses(World& w);
    static void GatherContacts(World& w);
    static void PurgeRemoved(World& w);
    // A reported collider's body, as built for this step: no search up its hierarchy.
    static Rigidbody* BuiltBodyOf(const Collider& c) { return c._inBody ? c._inBody->rigidbody : nullptr; }

    static void AddBody(World& w, std::unique_ptr<PhysicsBody> record) {
        record->slot = w.bodies.size();
        w.bodies.push_back(std::move(record));
    }
    // The body leaves the world before the next step (World::RemoveRetired); its colliders that
    // still point at it are let go of at once, and the last body takes its place in the list.
    static void DestroyBody(World& w, PhysicsBody* record) {
        for (Collider* c : record->colliders)
            if (c && c->_inBody == record) c->_inBody = nullptr;
        record->Forget(nullptr);
        const std::size_t slot = record->slot;
        if (slot >= w.bodies.size() || w.bodies[slot].get() != record) return;
        if (slot + 1 != w.bodies.size()) {
            std::swap(w.bodies[slot], w.bodies.back());
            w.bodies[slot]->slot = slot;
        }
        w.retired.push_back(std::move(w.bodies.back()));
        w.bodies.pop_back();
    }
    static void QueueBody(World& w, Rigidbody& rb) {
        if (rb._queued) return;
        rb._queued = true;
        rb._queueSlot = w.changedBodies.size();
        w.changedBodies.push_back(&rb);
    }
    static void QueueCollider(World& w, Collider& c) {
        if (c._queued) return;
        c._queued = true;
        c._queueSlot = w.changedColliders.size();
        w.changedColliders.push_back(&c);
    }
    // A component leaving the world leaves the queues too: it may be freed before the next step.
    static void Unqueue(World& w, Rigidbody& rb) {
        if (rb._queued) w.changedBodies[rb._queueSlot] = nullptr;
        rb._queued = false;
    }
    static void Unqueue(World& w, Collider& c) {
        if (c._queued) w.changedColliders[c._queueSlot] = nullptr;
        c._queued = false;
    }
    // Drops the holes of the collider list once they are as many as the colliders left.
    static void CompactColliders(World& w) {
        if (w.holes * 2 < w.colliders.size()) return;
        std::erase(w.colliders, nullptr);
        for (std::size_t i = 0; i < w.colliders.size(); ++i)
            w.colliders[i]->_slot = i;
        w.holes = 0;
    }
    static void BuildRigidbody(World& w, Rigidbody& rb, const std::vector<Collider*>& colliders,
                               std::int32_t constraints, float mass, bool kinematic, bool useGravity,
                               float drag, float angularDrag, Vector3 velocity, Vector3 angularVelocity) {
        auto record = std::make_unique<PhysicsBody>();
        record->rigidbody = &rb;
        Transform& t = rb.transform();
        record->transform = &t;
        record->builtScale = t.lossyScale();
        auto compound = std::make_unique<btCompoundShape>();
        const Quaternion toBody = Quaternion::Inverse(t.rotation());
        for (Collider* c : colliders) {
            if (!c->CanMove()) {
                Debug::LogWarning(std::string(c->type() ? c->type()->name : "Collider") + " on " +
                                  ObjectName(*c) +
                                  " cannot move with a Rigidbody; it is left out of the body");
                continue;
            }
            // A child's collider sits in the body where the child sits under it now.
            const Transform& own = c->transform();
            const Vector3 scale = own.lossyScale();
            auto shape = c->MakeShape(scale);
            const Vector3 center = own.position() + own.rotation() * Vector3::Scale(c->center(), scale);
            const Vector3 offset = toBody * (center - t.position());
            const Quaternion turn = (toBody * own.rotation()).normalized();
            compound->addChildShape(btTransform(ToBullet(turn), ToBullet(offset)), shape.get());
            record->shapes.push_back(std::move(shape));
            record->AddCollider(c);
            record->colliderScales.push_back(scale);
        }
        record->collidersOnOwnTransform =
            std::all_of(record->colliders.begin(), record->colliders.end(),
                        [&](const Collider* c) { return &c->transform() == &t; });
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        const bool collides = !record->colliders.empty();
        btCollisionShape* shape = nullptr;
        if (collides) {
            if (!kinematic) compound->calculateLocalInertia(mass, inertia);
            // A lone collider at the body's own pose is the body's shape itself: a compound of one
            // adds a level to every pair the body is in (its own tree and per-pair algorithms) for
            // the same contacts. Its mass is spread as the compound's was.
            const btTransform& child = compound->getChildTransform(0);
            if (record->colliders.size() == 1 && child.getOrigin() == btVector3(0.0f, 0.0f, 0.0f) &&
                child.getBasis() == btMatrix3x3::getIdentity()) {
                shape = record->shapes[0].get();
            } else {
                record->root = std::move(compound);
                shape = record->root.get();
            }
        } else {
            // A body without colliders still falls and moves; it touches nothing.
            record->root = std::make_unique<btSphereShape>(0.5f);
            if (!kinematic) record->root->calculateLocalInertia(mass, inertia);
            shape = record->root.get();
        }
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, shape, inertia);
        info.m_startWorldTransform = PoseOf(t.position(), t.rotation());
        info.m_linearDamping = std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(1.0f - std::exp(-angularDrag), 0.0f, 1.0f);
        record->body = std::make_unique<btRigidBody>(info);
        btRigidBody& body = *record->body;
        int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        if (!useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setUserPointer(record.get());
        body.setLinearFactor(btVector3((constraints & FreezePositionX) ? 0.0f : 1.0f,
                                       (constraints & FreezePositionY) ? 0.0f : 1.0f,
                                       (constraints & FreezePositionZ) ? 0.0f : 1.0f));
        body.setAngularFactor(btVector3((constraints & FreezeRotationX) ? 0.0f : 1.0f,
                                        (constraints & FreezeRotationY) ? 0.0f : 1.0f,
                                        (constraints & FreezeRotationZ) ? 0.0f : 1.0f));
        if (collides)
            w.world.addRigidBody(&body);
        else
            w.world.addRigidBody(&body, 0, 0);
        if (!useGravity) body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
        if (!kinematic) {
            body.setLinearVelocity(ToBullet(velocity));
            body.setAngularVelocity(ToBullet(angularVelocity));
        }
        record->syncedPosition = t.position();
        record->syncedRotation = t.rotation();
        rb._body = record.get();
        for (Collider* c : record->colliders)
            c->_inBody = record.get();
        StoreSurface(*record);
        AddBody(w, std::move(record));
    }
    static void BuildStatic(World& w, Collider& c) {
        auto record = std::make_unique<PhysicsBody>();
        Transform& t = c.transform();
        record->transform = &t;
        record->builtScale = t.lossyScale();
        record->root = c.MakeShape(record->builtScale);
        record->AddCollider(&c);
        record->offset = Vector3::Scale(c.center(), record->builtScale);
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, record->root.get());
        info.m_startWorldTransform = PoseOf(t.position() + t.rotation() * record->offset, t.rotation());
        record->body = std::make_unique<btRigidBody>(info);
        record->body->setCollisionFlags(record->body->getCollisionFlags() |
                                        btCollisionObject::CF_STATIC_OBJECT |
                                        btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        record->body->setUserPointer(record.get());
        w.world.addRigidBody(record->body.get());
        record->syncedPosition = t.position();
        record->syncedRotation = t.rotation();
        PhysicsInternals::SetStaticBody(c, record.get());
        StoreSurface(*record);
        AddBody(w, std::move(record));
    }
    // The registered colliders of the body's object and of its children, down to those that have a
    // Rigidbody of their own, in hierarchy order.
    static void CollidersOf(const World& w, Rigidbody& rb, std::vector<Collider*>& out) {
        out.clear();
        std::vector<const Transform*> stack{&rb.transform()};
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            for (const auto& component : t->gameObject().components()) {
                auto* c = dynamic_cast<Collider*>(component.get());
                if (c && c->_registered) out.push_back(c);
            }
            for (int i = t->childCount() - 1; i >= 0; --i) {
                const Transform* child = t->GetChild(i);
                if (child && !w.rigidbodyAt.contains(child)) stack.push_back(child);
            }
        }
    }
};

namespace {
void DestroyBody(World& w, PhysicsBody* record) {
    PhysicsInternals::DestroyBody(w, record);
}
void QueueBody(World& w, Rigidbody& rb) {
    PhysicsInternals::QueueBody(w, rb);
}
void QueueCollider(World& w, Collider& c) {
    PhysicsInternals::QueueCollider(w, c);
}
void CompactColliders(World& w) {
    PhysicsInternals::CompactColliders(w);
}
} // namespace

namespace {
void SaveState(Rigidbody& rb, const btRigidBody& body) {
    PhysicsInternals::SaveState(rb, body);
}
} // namespace

Vector3 Physics::gravity() {
    return g_gravity;
}

void Physics::SetGravity(Vector3 gravity) {
    if (!Finite(gravity)) {
        Debug::LogWarning("Physics: a gravity that is not a number is refused; it stays as it was");
        return;
    }
    g_gravity = gravity;
    if (g_world) {
        g_world->world.setGravity(ToBullet(gravity));
        for (auto& b : g_world->bodies) {
            // Bullet stores gravity per body, so the bodies that use it are given the new value
            // too. The others keep the zero set when they were built.
            if (b->rigidbody && b->rigidbody->useGravity()) b->body->setGravity(ToBullet(gravity));
        }
    }
}

int Physics::BodyCount() {
    return g_world ? static_cast<int>(g_world->bodies.size()) : 0;
}

void Physics::AddCollider(Collider& collider) {
    World& w = TheWorld();
    if (collider._registered) return;
    collider._registered = true;
    collider._slot = w.colliders.size();
    w.colliders.push_back(&collider);
    // Whose it is, static or part of a body, is worked out at the next step.
    QueueCollider(w, collider);
}

void Physics::RemoveCollider(Collider& collider) {
    if (!g_world || !collider._registered) return;
    World& w = *g_world;
    collider._registered = false;
    PhysicsInternals::Unqueue(w, collider);
    if (collider._slot < w.colliders.size() && w.colliders[collider._slot] == &collider) {
        w.colliders[collider._slot] = nullptr;
        ++w.holes;
        CompactColliders(w);
    }
    if (collider._staticBody) {
        DestroyBody(w, collider._staticBody);
        collider._staticBody = nullptr;
    }
    if (PhysicsBody* body = collider._inBody) {
        // The body is rebuilt without it at the next step; until then no report or material
        // lookup reaches it.
        body->Forget(&collider);
        collider._inBody = nullptr;
        if (body->rigidbody) QueueBody(w, *body->rigidbody);
    }
    // Reports are only made for colliders that are still there.
    w.removed.push_back(&collider);
}

void Physics::ColliderChanged(Collider& collider) {
    if (!g_world) return;
    if (collider._inBody && collider._inBody->rigidbody)
        QueueBody(*g_world, *collider._inBody->rigidbody);
    else
        QueueCollider(*g_world, collider);
}

void Physics::AddRigidbody(Rigidbody& body) {
    World& w = TheWorld();
    if (body._registered) return;
    body._registered = true;
    w.rigidbodyAt[&body.transform()] = &body;
    // Its colliders are gathered when it is built, taken from static bodies or a body above.
    QueueBody(w, body);
}

void Physics::RemoveRigidbody(Rigidbody& body) {
    if (!g_world || !body._registered) return;
    World& w = *g_world;
    body._registered = false;
    PhysicsInternals::Unqueue(w, body);
    w.rigidbodyAt.erase(&body.transform());
    if (body._body) {
        SaveState(body, *body._body->body);
        // Its colliders fall to a body above or become static.
        for (Collider* c : body._body->colliders)
            if (c && c->_registered) QueueCollider(w, *c);
        DestroyBody(w, body._body);
        body._body = nullptr;
    }
}

void Physics::RigidbodyChanged(Rigidbody& body) {
    if (g_world && body._registered) QueueBody(*g_world, body);
}

// The nearest body on the collider's object or above it: colliders of child objects are part of
// their parent's body.
Rigidbody* Physics::RigidbodyOf(const Collider& collider) {
    if (!g_world) return nullptr;
    const auto& at = g_world->rigidbodyAt;
    if (at.empty()) return nullptr;
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        auto it = at.find(t);
        if (it != at.end()) return it->second;
    }
    return nullptr;
}

namespace {} // namespace

// Only what changed since the last step is rebuilt: each body whose make-up changed (a collider
// of it enabled, disabled or resized, its settings, its own enabling), each collider that may now
// stand alone. Moving bodies keep their velocities through it.
void PhysicsInternals::Rebuild(World& w) {
    w.broadphase.batching = true;
    struct Flushed {
        World& w;
        ~Flushed() { w.broadphase.FlushAnyway(); }
    } flushed{w};
    // Colliders first: one under a body joins that body's rebuild, one under none is (re)made static.
    for (std::size_t i = 0; i < w.changedColliders.size(); ++i) {
        if (!w.changedColliders[i]) continue;
        Collider& c = *w.changedColliders[i];
        c._queued = false;
        if (!c._registered) continue;
        if (Rigidbody* owner = Physics::RigidbodyOf(c)) {
            if (c._inBody && c._inBody->rigidbody != owner && c._inBody->rigidbody)
                QueueBody(w, *c._inBody->rigidbody);
            QueueBody(w, *owner);
            continue;
        }
        if (c._staticBody) {
            DestroyBody(w, c._staticBody);
            c._staticBody = nullptr;
        }
        if (c._inBody && c._inBody->rigidbody) QueueBody(w, *c._inBody->rigidbody);
        BuildStatic(w, c);
    }
    w.changedColliders.clear();
    std::vector<Collider*> own;
    // A rebuilt body may take colliders from another body, which is then queued behind it.
    for (std::size_t i = 0; i < w.changedBodies.size(); ++i) {
        if (!w.changedBodies[i]) continue;
        Rigidbody& rb = *w.changedBodies[i];
        rb._queued = false;
        if (!rb._registered) continue;
        if (rb._body) {
            SaveState(rb, *rb._body->body);
            DestroyBody(w, rb._body);
            rb._body = nullptr;
        }
        CollidersOf(w, rb, own);
        for (Collider* c : own) {
            if (c->_staticBody) {
                DestroyBody(w, c->_staticBody);
                c->_staticBody = nullptr;
            }
            if (c->_inBody && c->_inBody->rigidbody && c->_inBody->rigidbody != &rb) {
                Rigidbody& other = *c->_inBody->rigidbody;
                c->_inBody->Forget(c);
                c->_inBody = nullptr;
                QueueBody(w, other);
            }
        }
        BuildRigidbody(w, rb, own, rb.constraints(), rb._mass, rb._isKinematic, rb._useGravity, rb._drag,
                       rb._angularDrag, rb._velocity, rb._angularVelocity);
    }
    w.changedBodies.clear();
}

// Moves made by hand, MovePosition/MoveRotation and the gathered forces, before the step.
void PhysicsInternals::Prepare(World& w) {
    for (auto& record : w.bodies) {
        Transform& t = *record->transform;
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        btRigidBody& body = *record->body;
        if (!SamePose(t, *record)) {
            const btTransform pose = PoseOf(position + rotation * record->offset, rotation);
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            record->syncedPosition = position;
            record->syncedRotation = rotation;
            // A teleport is not smoothed over.
            record->hasPoses = false;
        }
        Rigidbody* rb = record->rigidbody;
        if (!rb) continue;
        if (rb->_hasMovePosition || rb->_hasMoveRotation) {
            btTransform pose = body.getWorldTransform();
            if (rb->_hasMovePosition) pose.setOrigin(ToBullet(rb->_movePosition));
            if (rb->_hasMoveRotation) pose.setRotation(ToBullet(rb->_moveRotation));
            body.setWorldTransform(pose);
            // A kinematic body keeps its old interpolation pose, so the step sweeps it from there
            // and gives it the velocity that pushes others.
            if (!rb->_isKinematic) body.setInterpolationWorldTransform(pose);
            rb->_hasMovePosition = rb->_hasMoveRotation = false;
        }
        // No force at all (exactly) leaves the body's sums as they are, and its memory unread.
        if (!rb->_isKinematic && !(IsZero(rb->_force) && IsZero(rb->_torque))) {
            body.applyCentralForce(ToBullet(rb->_force));
            body.applyTorque(ToBullet(rb->_torque));
        }
        rb->_force = Vector3::zero();
        rb->_torque = Vector3::zero();
    }
}

// Transforms take the bodies' poses; a body gone non-finite is put back.
void PhysicsInternals::Publish(World& w) {
    for (auto& record : w.bodies) {
        Rigidbody* rb = record->rigidbody;
        if (!rb) continue;
        btRigidBody& body = *record->body;
        const btTransform& pose = body.getWorldTransform();
        if (!Finite(pose.getOrigin()) || !Finite(pose.getRotation()) || !Finite(body.getLinearVelocity()) ||
            !Finite(body.getAngularVelocity())) {
            if (!record->warnedBadState) {
                Debug::LogError(
                    "Rigidbody on " + ObjectName(*rb) +
                    ": the simulation gave a pose or velocity that is not a number; the body is put "
                    "back where it was, at rest");
                record->warnedBadState = true;
            }
            const btTransform good = PoseOf(record->syncedPosition, record->syncedRotation);
            body.setWorldTransform(good);
            body.setInterpolationWorldTransform(good);
            body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            continue;
        }
        Transform& t = *record->transform;
        t.SetPosition(FromBullet(pose.getOrigin()));
        t.SetRotation(FromBullet(pose.getRotation()).normalized());
        record->syncedPosition = t.position();
        record->syncedRotation = t.rotation();
        if (rb->_interpolation != RigidbodyInterpolation::None) {
            record->previousPosition = record->hasPoses ? record->currentPosition : t.position();
            record->previousRotation = record->hasPoses ? record->currentRotation : t.rotation();
            record->currentPosition = t.position();
            record->currentRotation = t.rotation();
            record->hasPoses = true;
        } else {
            record->hasPoses = false;
        }
    }
}

// The drawn pose of a smoothing body between steps. Interpolation runs one step behind, from the
// pose before the last step to the pose after it; extrapolation runs ahead of the last step at
// the body's velocity. The body itself stays where its last step left it.
void PhysicsInternals::UpdatePoses(World& w) {
    const float step = Time::fixedDeltaTime();
    const float since = std::max(0.0f, Time::time() - Time::fixedTime());
    for (auto& record : w.bodies) {
        Rigidbody* rb = record->rigidbody;
        if (!rb || !record->hasPoses || rb->_interpolation == RigidbodyInterpolation::None) continue;
        Transform& t = *record->transform;
        // Moved by hand since: the next step teleports the body there, and nothing is drawn over it.
        if (!SamePose(t, *record)) {
            record->hasPoses = false;
            continue;
        }
        Vector3 position;
        Quaternion rotation;
        if (rb->_interpolation == RigidbodyInterpolation::Interpolate) {
            const float alpha = std::clamp(since / step, 0.0f, 1.0f);
            position = Vector3::Lerp(record->previousPosition, record->currentPosition, alpha);
            rotation = Quaternion::Slerp(record->previousRotation, record->currentRotation, alpha);
        } else {
            const btRigidBody& body = *record->body;
            // A kinematic body's speed is how far its last step took it.
            const Vector3 velocity = rb->_isKinematic
                                         ? (record->currentPosition - record->previousPosition) / step
                                         : FromBullet(body.getLinearVelocity());
            const Vector3 spin = rb->_isKinematic ? Vector3::zero() : FromBullet(body.getAngularVelocity());
            position = record->currentPosition + velocity * since;
            rotation = record->currentRotation;
            const float angle = spin.magnitude() * since;
            if (angle > 0.0f)
                rotation = (Quaternion::AngleAxis(angle * Mathf::Rad2Deg, spin / spin.magnitude()) * rotation)
                               .normalized();
        }
        if (!Finite(position)) continue;
        t.SetPositionAndRotation(position, rotation);
        // What the transform now shows is no move by hand.
        record->syncedPosition = t.position();
        record->syncedRotation = t.rotation();
    }
}

void PhysicsInternals::PurgeRemoved(World& w) {
    if (w.removed.empty()) return;
    std::sort(w.removed.begin(), w.removed.end());
    auto gone = [&](const TouchingPair& p) {
        return std::binary_search(w.removed.begin(), w.removed.end(), p.a) ||
               std::binary_search(w.removed.begin(), w.removed.end(), p.b);
    };
    std::erase_if(w.touching, gone);
    std::erase_if(w.previous, gone);
    w.removed.clear();
}

namespace {

std::size_t PairHash(const Collider* a, const Collider* b) {
    const auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(a));
    const auto y = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(b));
    std::uint64_t h = (x * 0x9E3779B97F4A7C15ull) ^ (y + 0x632BE59BD9B4E019ull + (x << 6) + (x >> 2));
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<std::size_t>(h);
}

// Makes `index` an empty table with room for `pairs` at most half full; its memory is kept.
void ClearIndex(std::vector<std::uint32_t>& index, std::size_t pairs) {
    std::size_t size = 16;
    while (size < pairs * 2)
        size *= 2;
    if (index.size() < size) index.resize(size);
    std::fill(index.begin(), index.end(), 0u);
}

// The slot of the pair (a, b) in `index` over `pairs`: the one holding it, or the empty one where
// it goes.
std::uint32_t& SlotOf(std::vector<std::uint32_t>& index, const std::vector<TouchingPair>& pairs,
                      const Collider* a, const Collider* b) {
    const std::size_t mask = index.size() - 1;
    for (std::size_t i = PairHash(a, b) & mask;; i = (i + 1) & mask) {
        std::uint32_t& slot = index[i];
        if (slot == 0) return slot;
        const TouchingPair& p = pairs[slot - 1];
        if (p.a == a && p.b == b) return slot;
    }
}

void IndexPairs(std::vector<std::uint32_t>& index, const std::vector<TouchingPair>& pairs) {
    ClearIndex(index, pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i)
        SlotOf(index, pairs, pairs[i].a, pairs[i].b) = static_cast<std::uint32_t>(i + 1);
}

} // namespace

void PhysicsInternals::GatherContacts(World& w) {
    std::swap(w.previous, w.touching);
    w.touching.clear();
    w.found.clear();
    bool indexed = false;
    const int manifolds = w.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        auto* recordA = static_cast<PhysicsBody*>(m->getBody0()->getUserPointer());
        auto* recordB = static_cast<PhysicsBody*>(m->getBody1()->getUserPointer());
        if (!recordA || !recordB) continue;
        // Two bodies of one collider each touch in this manifold alone, so their pair is new to
        // the list: only pairs of bodies with several colliders need looking up.
        const bool lone = recordA->oneCollider && recordB->oneCollider;
        if (!lone && !indexed) {
            // Room for as many pairs as there are manifolds' contacts, so the index never fills up.
            std::size_t most = 0;
            for (int k = 0; k < manifolds; ++k)
                most +=
                    static_cast<std::size_t>(w.dispatcher.getManifoldByIndexInternal(k)->getNumContacts());
            ClearIndex(w.touchingIndex, most);
            indexed = true;
        }
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kTouchDistance) continue;
            Collider* ca = ColliderAt(*recordA, p.m_index0);
            Collider* cb = ColliderAt(*recordB, p.m_index1);
            if (!ca || !cb || ca == cb) continue;
            ContactPoint contact;
            contact.separation = p.getDistance();
            // Bullet's normal on B points from B towards A.
            contact.normal = FromBullet(p.m_normalWorldOnB).normalized();
            contact.point = FromBullet(p.getPositionWorldOnA());
            if (cb->GetInstanceID() < ca->GetInstanceID()) {
                std::swap(ca, cb);
                contact.normal = -contact.normal;
                contact.point = FromBullet(p.getPositionWorldOnB());
            }
            contact.thisCollider = ca;
            contact.otherCollider = cb;
            std::uint32_t pair = 0;
            if (lone) {
                if (w.touching.empty() || w.touching.back().a != ca || w.touching.back().b != cb)
                    w.touching.push_back({ca, cb, 0, 0});
                pair = static_cast<std::uint32_t>(w.touching.size());
            } else {
                std::uint32_t& slot = SlotOf(w.touchingIndex, w.touching, ca, cb);
                if (slot == 0) {
                    w.touching.push_back({ca, cb, 0, 0});
                    slot = static_cast<std::uint32_t>(w.touching.size());
                }
                pair = slot;
            }
            ++w.touching[pair - 1].count;
            w.found.emplace_back(pair - 1, contact);
        }
    }
    // Group the contacts by pair, keeping the order they were found in.
    std::uint32_t next = 0;
    for (TouchingPair& pair : w.touching) {
        pair.first = next;
        next += pair.count;
        pair.count = 0;
    }
    w.contacts.resize(next);
    for (const auto& [index, contact] : w.found) {
        TouchingPair& pair = w.touching[index];
        w.contacts[pair.first + pair.count++] = contact;
    }
    // A steady world finds its pairs in the order of the last step, so each is first looked for
    // where the last one found was followed; the index over the last step's pairs is made only
    // when one is not there.
    w.reports.clear();
    w.stillTouching.assign(w.previous.size(), 0);
    bool previousIndexed = false;
    std::size_t expected = 0;
    for (const TouchingPair& pair : w.touching) {
        std::size_t at = w.previous.size();
        if (expected < w.previous.size() && w.previous[expected].a == pair.a &&
            w.previous[expected].b == pair.b) {
            at = expected;
        } else {
            if (!previousIndexed) {
                IndexPairs(w.previousIndex, w.previous);
                previousIndexed = true;
            }
            if (const std::uint32_t slot = SlotOf(w.previousIndex, w.previous, pair.a, pair.b)) at = slot - 1;
        }
        const bool before = at < w.previous.size();
        if (before) {
            w.stillTouching[at] = 1;
            expected = at + 1;
        }
        w.reports.push_back({before ? PendingReport::Kind::Stay : PendingReport::Kind::Enter,
                             Ref<Collider>(pair.a), Ref<Collider>(pair.b), pair.first, pair.count});
    }
    for (std::size_t i = 0; i < w.previous.size(); ++i) {
        if (!w.stillTouching[i])
            w.reports.push_back({PendingReport::Kind::Exit, Ref<Collider>(w.previous[i].a),
                                 Ref<Collider>(w.previous[i].b), 0, 0});
    }
}

namespace {

Vector3 VelocityOf(Collider& c) {
    Rigidbody* rb = PhysicsInternals::BuiltBodyOf(c);
    return rb ? rb->velocity() : Vector3::zero();
}

// Whether components of this type can hear collisions. Asked by the type's identity, since a
// cast across the class hierarchy for every component of both objects at every report cost more
// than the rest of the report; a type seen under two identities (two shared libraries) is two
// entries with the same answer.
bool MayListen(World& w, const Component& component) {
    const std::type_info* type = &typeid(component);
    for (const auto& [known, listens] : w.listenerTypes)
        if (known == type) return listens;
    const bool listens = dynamic_cast<const ICollisionListener*>(&component) != nullptr;
    w.listenerTypes.emplace_back(type, listens);
    return listens;
}

// The report is made when the object's first listener is found: most objects have none, and
// the other's body and both velocities are then never read. `flip` gives the contacts as the
// other one saw them, turned round for `self`.
void Tell(World& w, Collider& self, Collider& other, PendingReport::Kind kind,
          std::span<const ContactPoint> contacts, bool flip) {
    Collision collision;
    bool made = false;
    GameObject& object = self.gameObject();
    // Listeners may add or remove components and colliders; the walk checks both as it goes.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* component = object.components()[i].get();
        if (!MayListen(w, *component)) continue;
        auto* listener = dynamic_cast<ICollisionListener*>(component);
        if (!listener || !component->isActiveAndEnabled()) continue;
        if (!made) {
            collision.collider = &other;
            collision.rigidbody = PhysicsInternals::BuiltBodyOf(other);
            collision.gameObject = &other.gameObject();
            collision.relativeVelocity = VelocityOf(other) - VelocityOf(self);
            collision.contacts = contacts;
            if (flip) {
                w.flipped.assign(contacts.begin(), contacts.end());
                for (ContactPoint& p : w.flipped) {
                    p.normal = -p.normal;
                    std::swap(p.thisCollider, p.otherCollider);
                }
                collision.contacts = w.flipped;
            }
            made = true;
        }
        switch (kind) {
        case PendingReport::Kind::Enter:
            listener->OnCollisionEnter(collision);
            break;
        case PendingReport::Kind::Stay:
            listener->OnCollisionStay(collision);
            break;
        case PendingReport::Kind::Exit:
            listener->OnCollisionExit(collision);
            break;
        }
        if (!PhysicsInternals::Registered(self) || !PhysicsInternals::Registered(other)) return;
    }
}

} // namespace

void Physics::Simulate(float seconds) {
    if (!g_world) return;
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    World& w = *g_world;
    // A body whose object or colliders were scaled is rebuilt, alone.
    for (auto& record : w.bodies) {
        bool scaled = false;
        if (record->rigidbody) {
            scaled = !(record->transform->lossyScale() == record->builtScale);
            // Colliders on the body's own object were built at its scale, just compared.
            for (std::size_t i = 0;
                 !record->collidersOnOwnTransform && !scaled && i < record->colliderScales.size(); ++i)
                scaled = record->colliders[i] &&
                         !(record->colliders[i]->transform().lossyScale() == record->colliderScales[i]);
            if (scaled) QueueBody(w, *record->rigidbody);
        } else if (record->firstCollider && !(record->transform->lossyScale() == record->builtScale)) {
            QueueCollider(w, *record->firstCollider);
        }
    }
    PhysicsInternals::PurgeRemoved(w);
    if (!w.changedColliders.empty() || !w.changedBodies.empty()) PhysicsInternals::Rebuild(w);
    w.RemoveRetired();
    // Bodies built just now copied their surfaces; a material changed since copies them all again.
    if (w.materialRevision != PhysicMaterial::revision()) {
        for (auto& record : w.bodies)
            StoreSurface(*record);
        w.materialRevision = PhysicMaterial::revision();
    }
    PhysicsInternals::Prepare(w);
    w.world.stepSimulation(seconds, 0, seconds);
    PhysicsInternals::Publish(w);
    PhysicsInternals::GatherContacts(w);
    // Listeners may switch colliders off or on: that edits the touching lists, never the reports
    // or their contacts, and each report checks that both colliders are still there.
    for (const PendingReport& r : w.reports) {
        Collider* a = r.a.Get();
        Collider* b = r.b.Get();
        if (!a || !b || !a->_registered || !b->_registered) continue;
        const std::span<const ContactPoint> seenByA(w.contacts.data() + r.first, r.count);
        Tell(w, *a, *b, r.kind, seenByA, false);
        a = r.a.Get();
        b = r.b.Get();
        if (!a || !b || !a->_registered || !b->_registered) continue;
        Tell(w, *b, *a, r.kind, seenByA, true);
    }
}

void Physics::UpdatePoses() {
    if (g_world) PhysicsInternals::UpdatePoses(*g_world);
}

void Physics::Reset() {
    if (g_world) {
        for (auto& [transform, rb] : g_world->rigidbodyAt) {
            rb->_registered = false;
            rb->_queued = false;
            rb->_body = nullptr;
        }
        for (Collider* c : g_world->colliders) {
            if (!c) continue;
            c->_registered = false;
            c->_queued = false;
            c->_staticBody = nullptr;
            c->_inBody = nullptr;
        }
    }
    g_world.reset();
    g_gravity = kDefaultGravity;
}

} // namespace Engine
