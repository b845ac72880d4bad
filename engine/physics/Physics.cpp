/*
 * Keeps a Bullet world in step with the scene's colliders and rigidbodies. Registration and size
 * changes only set a dirty flag; Simulate then rebuilds the bodies if needed, hands pending moves
 * and forces to Bullet, steps, copies poses back to the transforms and finally tells listeners
 * which pairs began, kept or stopped touching. Between steps UpdatePoses draws smoothed poses
 * without moving the bodies. The shared state is one world, made on first registration, and a
 * gravity value that can be set before it exists. Components hold raw pointers to records the
 * world owns, so code that destroys a record must also clear that pointer.
 */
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
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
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

// Bullet's parts and the engine's bookkeeping. Member order matters: the dynamics world is given
// pointers to the members above it, so they must be constructed before it and destroyed after it.
struct World {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    // Owns the body records. The vector may move its pointers around, but a record's address stays
    // fixed, which the Bullet user pointers and the components' raw pointers rely on.
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> rigidbodies;
    // Set when the bodies no longer match the components; the next Simulate rebuilds them and
    // clears it. Several changes between two steps therefore cost one rebuild.
    bool dirty = false;

    // Kept from step to step so that a steady scene's reports allocate nothing.
    std::vector<TouchingPair> touching, previous;
    std::vector<std::pair<std::uint32_t, ContactPoint>> found; // pair index, contact
    std::vector<ContactPoint> contacts;                        // grouped by pair
    std::vector<ContactPoint> flipped;                         // b's view of one pair
    std::vector<PendingReport> reports;

    World() { world.setGravity(ToBullet(kDefaultGravity)); }
    ~World() {
        // The records are declared after the dynamics world and so are destroyed before it; taking
        // the bodies out first keeps Bullet from holding pointers to freed ones.
        for (auto& b : bodies)
            world.removeRigidBody(b->body.get());
    }
};

// Kept outside the world so that a gravity set before the first collider or body registers is not
// lost.
Vector3 g_gravity = kDefaultGravity;
std::unique_ptr<World> g_world;

const PhysicMaterial* MaterialOf(const btCollisionObject* object, int childIndex) {
    auto* record = static_cast<PhysicsBody*>(object->getUserPointer());
    if (!record || record->colliders.empty()) return nullptr;
    // The child index of a compound shape is also the index into the record's colliders, as
    // BuildRigidbody adds both together. A shape that is not a compound has no usable child index
    // (Bullet gives -1) and falls back to the first collider.
    const std::size_t i = childIndex >= 0 && static_cast<std::size_t>(childIndex) < record->colliders.size()
                              ? static_cast<std::size_t>(childIndex)
                              : 0;
    return record->colliders[i]->sharedMaterial();
}

// Friction and bounce of each new contact from the two colliders' materials and combine modes.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                      const btCollisionObjectWrapper* b, int, int indexB) {
    const PhysicMaterial* ma = MaterialOf(a->getCollisionObject(), indexA);
    const PhysicMaterial* mb = MaterialOf(b->getCollisionObject(), indexB);
    point.m_combinedFriction = PhysicMaterial::CombinedFriction(ma, mb);
    point.m_combinedRestitution = PhysicMaterial::CombinedBounciness(ma, mb);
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

// Finds the collider behind a contact by the same index rule as MaterialOf. Null comes back only
// for a record without colliders.
Collider* ColliderAt(const PhysicsBody& record, int childIndex) {
    if (record.colliders.empty()) return nullptr;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < record.colliders.size())
        return record.colliders[static_cast<std::size_t>(childIndex)];
    return record.colliders[0];
}

btTransform PoseOf(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// Takes the body out of Bullet before freeing the record that owns it. The record pointer is
// dangling afterwards, so callers must clear the component's copy.
void DestroyBody(World& w, PhysicsBody* record) {
    w.world.removeRigidBody(record->body.get());
    auto it = std::find_if(w.bodies.begin(), w.bodies.end(), [&](auto& b) { return b.get() == record; });
    if (it != w.bodies.end()) w.bodies.erase(it);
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
};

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
    // A second registration must not add the pointer twice, or one collider would be built into
    // two shapes.
    if (collider._registered) return;
    collider._registered = true;
    // The list holds a raw pointer, so a collider has to be removed before it is destroyed; its
    // destructor sees to that. The body itself is built at the next step.
    w.colliders.push_back(&collider);
    w.dirty = true;
}

void Physics::RemoveCollider(Collider& collider) {
    if (!g_world || !collider._registered) return;
    World& w = *g_world;
    collider._registered = false;
    std::erase(w.colliders, &collider);
    // Only a static collider has a record of its own to destroy here. One that is part of a
    // Rigidbody stays listed in that body's record until the rebuild, so the record's colliders
    // must not be read while the world is dirty.
    if (collider._staticBody) {
        DestroyBody(w, collider._staticBody);
        collider._staticBody = nullptr;
    }
    // Reports are only made for colliders that are still there.
    auto involves = [&](const TouchingPair& p) { return p.a == &collider || p.b == &collider; };
    // Forgetting the pair means no Exit is reported for a removed collider, and if it is enabled
    // again and still touches, the pair starts over with Enter.
    std::erase_if(w.touching, involves);
    std::erase_if(w.previous, involves);
    w.dirty = true;
}

void Physics::ColliderChanged(Collider&) {
    if (g_world) g_world->dirty = true;
}

void Physics::AddRigidbody(Rigidbody& body) {
    World& w = TheWorld();
    if (body._registered) return;
    body._registered = true;
    w.rigidbodies.push_back(&body);
    w.dirty = true;
}

void Physics::RemoveRigidbody(Rigidbody& body) {
    if (!g_world || !body._registered) return;
    World& w = *g_world;
    body._registered = false;
    std::erase(w.rigidbodies, &body);
    if (body._body) {
        // The velocities live in the Bullet body, so they are copied to the component before the
        // body goes; a later registration builds the new body with them.
        SaveState(body, *body._body->body);
        DestroyBody(w, body._body);
        body._body = nullptr;
    }
    w.dirty = true;
}

void Physics::RigidbodyChanged(Rigidbody&) {
    if (g_world) g_world->dirty = true;
}

// The nearest body on the collider's object or above it: colliders of child objects are part of
// their parent's body.
Rigidbody* Physics::RigidbodyOf(const Collider& collider) {
    if (!g_world) return nullptr;
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        // Only registered bodies are in this list, so a Rigidbody that is not registered is passed
        // over and the search goes on to the parents.
        for (Rigidbody* rb : g_world->rigidbodies) {
            if (&rb->transform() == t) return rb;
        }
    }
    return nullptr;
}

namespace {

// Builds one record for a Rigidbody: its colliders become children of a compound shape placed
// relative to the body, and the finished body goes into Bullet and to the end of the world's list,
// where Rebuild picks it up.
void BuildRigidbody(World& w, Rigidbody& rb, const std::vector<Collider*>& colliders,
                    std::int32_t constraints, float mass, bool kinematic, bool useGravity, float drag,
                    float angularDrag, Vector3 velocity, Vector3 angularVelocity) {
    auto record = std::make_unique<PhysicsBody>();
    record->rigidbody = &rb;
    Transform& t = rb.transform();
    record->builtScale = t.lossyScale();
    auto compound = std::make_unique<btCompoundShape>();
    const Quaternion toBody = Quaternion::Inverse(t.rotation());
    for (Collider* c : colliders) {
        if (!c->CanMove()) {
            Debug::LogWarning(std::string(c->type() ? c->type()->name : "Collider") + " on " +
                              ObjectName(*c) + " cannot move with a Rigidbody; it is left out of the body");
            continue;
        }
        // A child's collider sits in the body where the child sits under it now.
        const Transform& own = c->transform();
        const Vector3 scale = own.lossyScale();
        auto shape = c->MakeShape(scale);
        // The center is found in world space and then turned into the body's space. With the body
        // at x 1, a child at x 3 with scale 2, center x 0.5 and no rotations, the world center is
        // 3 + 0.5 * 2 = 4 and the offset is 3.
        const Vector3 center = own.position() + own.rotation() * Vector3::Scale(c->center(), scale);
        const Vector3 offset = toBody * (center - t.position());
        const Quaternion turn = (toBody * own.rotation()).normalized();
        compound->addChildShape(btTransform(ToBullet(turn), ToBullet(offset)), shape.get());
        // Bullet's compound keeps only a pointer to the child, so the record owns the shape.
        // Shapes, colliders and scales are pushed together and must stay the same length, because
        // contacts and the scale check use one index for them.
        record->shapes.push_back(std::move(shape));
        record->colliders.push_back(c);
        record->colliderScales.push_back(scale);
    }
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    const bool collides = !record->colliders.empty();
    if (collides) {
        if (!kinematic) compound->calculateLocalInertia(mass, inertia);
        record->root = std::move(compound);
    } else {
        // A body without colliders still falls and moves; it touches nothing.
        record->root = std::make_unique<btSphereShape>(0.5f);
        // The sphere gives the body a shape and a resistance to turning; it is added to the world
        // below with an empty group and mask, so it meets nothing.
        if (!kinematic) record->root->calculateLocalInertia(mass, inertia);
    }
    // Mass 0 tells Bullet that forces and contacts do not move the body, which is what a kinematic
    // one needs.
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, record->root.get(),
                                                  inertia);
    info.m_startWorldTransform = PoseOf(t.position(), t.rotation());
    // Bullet multiplies velocity by (1 - damping) to the power of the step time, so this form
    // gives exp(-drag * time) whatever the step length. Drag 1 becomes about 0.632 and leaves
    // about 61 percent of the speed after half a second; drag 0 leaves it unchanged.
    info.m_linearDamping = std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(1.0f - std::exp(-angularDrag), 0.0f, 1.0f);
    record->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *record->body;
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // This must be set before the body is added, because Bullet gives an added body the world's
    // gravity unless the flag is there.
    if (!useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // The body is kept from falling asleep, as Bullet ignores forces on a sleeping body until
    // something wakes it.
    body.setActivationState(DISABLE_DEACTIVATION);
    body.setUserPointer(record.get());
    // A factor of 0 blocks motion along that axis: freezing only Y gives (1, 0, 1).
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
    // A kinematic body takes no stored velocity; Bullet works it out from how far the body is
    // moved in a step.
    if (!kinematic) {
        body.setLinearVelocity(ToBullet(velocity));
        body.setAngularVelocity(ToBullet(angularVelocity));
    }
    // Recorded so that Prepare does not mistake the starting pose for a move made by hand.
    record->syncedPosition = t.position();
    record->syncedRotation = t.rotation();
    w.bodies.push_back(std::move(record));
}

// Builds the fixed body of a collider that has no Rigidbody. There is no compound to hold the
// center, so the body itself is placed at the scaled center and the offset is kept for Prepare to
// apply when the transform moves.
void BuildStatic(World& w, Collider& c) {
    auto record = std::make_unique<PhysicsBody>();
    Transform& t = c.transform();
    record->builtScale = t.lossyScale();
    record->root = c.MakeShape(record->builtScale);
    record->colliders.push_back(&c);
    record->offset = Vector3::Scale(c.center(), record->builtScale);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, record->root.get());
    info.m_startWorldTransform = PoseOf(t.position() + t.rotation() * record->offset, t.rotation());
    record->body = std::make_unique<btRigidBody>(info);
    record->body->setCollisionFlags(record->body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT |
                                    btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    record->body->setUserPointer(record.get());
    w.world.addRigidBody(record->body.get());
    record->syncedPosition = t.position();
    record->syncedRotation = t.rotation();
    PhysicsInternals::SetStaticBody(c, record.get());
    w.bodies.push_back(std::move(record));
}

} // namespace

// The whole world is rebuilt when its make-up changes (a collider or body enabled, disabled,
// resized); moving bodies keep their velocities through it.
void PhysicsInternals::Rebuild(World& w) {
    w.dirty = false;
    for (Rigidbody* rb : w.rigidbodies) {
        if (rb->_body) {
            // Velocities are saved before the old body is destroyed, since the new one is built
            // from the component's fields.
            SaveState(*rb, *rb->_body->body);
            DestroyBody(w, rb->_body);
            rb->_body = nullptr;
        }
    }
    // Old static bodies go before new ones are built, as each collider can point to only one
    // record.
    for (Collider* c : w.colliders) {
        if (c->_staticBody) {
            DestroyBody(w, c->_staticBody);
            c->_staticBody = nullptr;
        }
    }
    std::vector<Collider*> own;
    for (Rigidbody* rb : w.rigidbodies) {
        own.clear();
        for (Collider* c : w.colliders) {
            // A collider goes to the nearest registered body at or above it, so with nested bodies
            // it is not built into both.
            if (Physics::RigidbodyOf(*c) == rb) own.push_back(c);
        }
        BuildRigidbody(w, *rb, own, rb->constraints(), rb->_mass, rb->_isKinematic, rb->_useGravity,
                       rb->_drag, rb->_angularDrag, rb->_velocity, rb->_angularVelocity);
        // Relies on BuildRigidbody having just appended its record.
        rb->_body = w.bodies.back().get();
    }
    for (Collider* c : w.colliders) {
        if (!Physics::RigidbodyOf(*c)) BuildStatic(w, *c);
    }
}

// Moves made by hand, MovePosition/MoveRotation and the gathered forces, before the step.
void PhysicsInternals::Prepare(World& w) {
    for (auto& record : w.bodies) {
        // A record without a Rigidbody is static and was built with exactly one collider, so index
        // 0 exists.
        Transform& t = record->rigidbody ? record->rigidbody->transform() : record->colliders[0]->transform();
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        btRigidBody& body = *record->body;
        // The comparison is with what the transform last showed, which for a smoothing body can be
        // a drawn pose between steps. Such a pose is not sent to Bullet, and the body goes on from
        // where its step left it.
        if (!SamePose(t, *record)) {
            const btTransform pose = PoseOf(position + rotation * record->offset, rotation);
            body.setWorldTransform(pose);
            // Setting both poses makes the jump carry no speed; Bullet derives a kinematic body's
            // velocity from the difference between them.
            body.setInterpolationWorldTransform(pose);
            record->syncedPosition = position;
            record->syncedRotation = rotation;
            // A teleport is not smoothed over.
            record->hasPoses = false;
        }
        Rigidbody* rb = record->rigidbody;
        if (!rb) continue;
        if (rb->_hasMovePosition || rb->_hasMoveRotation) {
            // Starts from the body's present pose so that a request for only a position keeps the
            // rotation, and the other way round. Coming after the check for hand moves, a
            // requested pose wins over one set on the transform.
            btTransform pose = body.getWorldTransform();
            if (rb->_hasMovePosition) pose.setOrigin(ToBullet(rb->_movePosition));
            if (rb->_hasMoveRotation) pose.setRotation(ToBullet(rb->_moveRotation));
            body.setWorldTransform(pose);
            // A kinematic body keeps its old interpolation pose, so the step sweeps it from there
            // and gives it the velocity that pushes others.
            if (!rb->_isKinematic) body.setInterpolationWorldTransform(pose);
            rb->_hasMovePosition = rb->_hasMoveRotation = false;
        }
        if (!rb->_isKinematic) {
            body.applyCentralForce(ToBullet(rb->_force));
            body.applyTorque(ToBullet(rb->_torque));
        }
        // Forces last for one step and must be cleared, or they would be applied again. Those
        // gathered by a kinematic body are dropped.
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
            // Reported once per record, so a body that fails in every step does not flood the log.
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
            // The transform is not written, so the bad numbers do not reach the scene.
            continue;
        }
        Transform& t = rb->transform();
        t.SetPosition(FromBullet(pose.getOrigin()));
        t.SetRotation(FromBullet(pose.getRotation()).normalized());
        // Read back from the transform instead of from Bullet, because SamePose compares exactly
        // and rounding on the way would otherwise look like a move by hand.
        record->syncedPosition = t.position();
        record->syncedRotation = t.rotation();
        if (rb->_interpolation != RigidbodyInterpolation::None) {
            // Without earlier poses, as after a teleport, both ends are the same pose, so the body
            // is drawn at its new place and does not glide there from the old one.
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
    // Time passed since the last physics step. With a step of 0.02, a time of 1.03 and a fixed
    // time of 1.02 this is 0.01, so interpolation draws the body halfway between its last two
    // poses.
    const float since = std::max(0.0f, Time::time() - Time::fixedTime());
    for (auto& record : w.bodies) {
        Rigidbody* rb = record->rigidbody;
        if (!rb || !record->hasPoses || rb->_interpolation == RigidbodyInterpolation::None) continue;
        Transform& t = rb->transform();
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
            // For a kinematic body only the position runs ahead; its rotation stays at the last
            // step's. Having gone 0.1 in a step of 0.02 it moves at 5 units per second, so 0.01
            // later it is drawn 0.05 further on.
            const Vector3 spin = rb->_isKinematic ? Vector3::zero() : FromBullet(body.getAngularVelocity());
            position = record->currentPosition + velocity * since;
            rotation = record->currentRotation;
            const float angle = spin.magnitude() * since;
            // A body that does not spin has no axis, and dividing by its zero magnitude would
            // spoil the rotation. The angle is in radians: 2 per second for 0.01 seconds is 0.02,
            // about 1.15 degrees.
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

// Turns Bullet's contacts into reports in three passes: collect the contacts and count them per
// pair, lay them out pair by pair in one array, then compare this step's pairs with those of the
// last step.
void PhysicsInternals::GatherContacts(World& w) {
    // The last step's pairs become the ones to compare with, and the older list's storage is
    // reused. Doing this after filling the new list would lose the history.
    std::swap(w.previous, w.touching);
    w.touching.clear();
    w.found.clear();
    const int manifolds = w.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        auto* recordA = static_cast<PhysicsBody*>(m->getBody0()->getUserPointer());
        auto* recordB = static_cast<PhysicsBody*>(m->getBody1()->getUserPointer());
        if (!recordA || !recordB) continue;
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
            // Puts the pair in a fixed order by instance id, since Bullet may give the two bodies
            // either way round. The normal is turned and the point taken from the other surface,
            // so the contact still reads as seen by the first collider.
            if (cb->GetInstanceID() < ca->GetInstanceID()) {
                std::swap(ca, cb);
                contact.normal = -contact.normal;
                contact.point = FromBullet(p.getPositionWorldOnB());
            }
            contact.thisCollider = ca;
            contact.otherCollider = cb;
            // The pair is searched for because one manifold between compound bodies can hold
            // contacts of several collider pairs.
            auto it = std::find_if(w.touching.begin(), w.touching.end(),
                                   [&](const TouchingPair& t) { return t.a == ca && t.b == cb; });
            if (it == w.touching.end()) {
                w.touching.push_back({ca, cb, 0, 0});
                it = w.touching.end() - 1;
            }
            ++it->count;
            // An index is stored, as an iterator could become invalid when the pair list grows.
            w.found.emplace_back(static_cast<std::uint32_t>(it - w.touching.begin()), contact);
        }
    }
    // Group the contacts by pair, keeping the order they were found in.
    std::uint32_t next = 0;
    // Each pair's count becomes a start position and is then zeroed to serve as the write position
    // below. Counts 2 and 3 give starts 0 and 2 and a total of 5; contacts found for pairs 0, 1,
    // 0, 1, 1 then land in slots 0, 2, 1, 3, 4.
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
    w.reports.clear();
    for (const TouchingPair& pair : w.touching) {
        const bool before = std::any_of(w.previous.begin(), w.previous.end(), [&](const TouchingPair& p) {
            return p.a == pair.a && p.b == pair.b;
        });
        // A pair that was also there in the last step is a Stay, any other an Enter.
        w.reports.push_back({before ? PendingReport::Kind::Stay : PendingReport::Kind::Enter,
                             Ref<Collider>(pair.a), Ref<Collider>(pair.b), pair.first, pair.count});
    }
    // Pairs that have gone are reported last, after the Enter and Stay reports, and have no
    // contact points.
    for (const TouchingPair& pair : w.previous) {
        const bool still = std::any_of(w.touching.begin(), w.touching.end(),
                                       [&](const TouchingPair& p) { return p.a == pair.a && p.b == pair.b; });
        if (!still)
            w.reports.push_back(
                {PendingReport::Kind::Exit, Ref<Collider>(pair.a), Ref<Collider>(pair.b), 0, 0});
    }
}

namespace {

Vector3 VelocityOf(Collider& c) {
    Rigidbody* rb = Physics::RigidbodyOf(c);
    return rb ? rb->velocity() : Vector3::zero();
}

// Delivers one report to the listeners on the collider's own object; a Rigidbody further up the
// hierarchy does not hear it through this call. The velocity is the other's minus its own, so a
// resting object hit by one falling at 3 is told (0, -3, 0).
void Tell(Collider& self, Collider& other, PendingReport::Kind kind, std::span<const ContactPoint> contacts) {
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = Physics::RigidbodyOf(other);
    collision.gameObject = &other.gameObject();
    collision.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    collision.contacts = contacts;
    GameObject& object = self.gameObject();
    // Listeners may add or remove components and colliders; the walk checks both as it goes.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* component = object.components()[i].get();
        // The listener interface is a separate base beside Component, so it takes a dynamic cast
        // to find it.
        auto* listener = dynamic_cast<ICollisionListener*>(component);
        if (!listener || !component->isActiveAndEnabled()) continue;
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
        // Once a listener has switched off either collider the touch is no longer valid, and the
        // listeners after it are not told.
        if (!PhysicsInternals::Registered(self) || !PhysicsInternals::Registered(other)) return;
    }
}

} // namespace

// Runs one physics step. The order matters: bodies are rebuilt before moves and forces are applied
// to them, and listeners are called only after the transforms have been written and the reports
// are complete.
void Physics::Simulate(float seconds) {
    if (!g_world) return;
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    World& w = *g_world;
    for (auto& record : w.bodies) {
        Transform& t = record->rigidbody ? record->rigidbody->transform() : record->colliders[0]->transform();
        const Vector3 scale = t.lossyScale();
        if (!(scale == record->builtScale)) w.dirty = true;
        // The child scales are compared only while the world is not dirty: a removed collider may
        // still be listed in its body's record, and the rebuild about to come drops it without
        // reading it.
        for (std::size_t i = 0; i < record->colliderScales.size() && !w.dirty; ++i)
            if (!(record->colliders[i]->transform().lossyScale() == record->colliderScales[i]))
                w.dirty = true;
    }
    if (w.dirty) PhysicsInternals::Rebuild(w);
    PhysicsInternals::Prepare(w);
    // With 0 as the number of substeps Bullet makes a single step of exactly the given length and
    // saves up no leftover time, so the caller alone decides the pace.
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
        // The second collider gets its own copy with the normals turned and the colliders swapped;
        // the first one's view in the contacts array stays as it is.
        w.flipped.assign(seenByA.begin(), seenByA.end());
        for (ContactPoint& p : w.flipped) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
        Tell(*a, *b, r.kind, seenByA);
        // Looked up again because the first collider's listeners have just run and may have
        // removed either one.
        a = r.a.Get();
        b = r.b.Get();
        if (!a || !b || !a->_registered || !b->_registered) continue;
        Tell(*b, *a, r.kind, w.flipped);
    }
}

void Physics::UpdatePoses() {
    if (g_world) PhysicsInternals::UpdatePoses(*g_world);
}

void Physics::Reset() {
    if (g_world) {
        // The flags and record pointers are cleared while the lists still exist. A component left
        // marked as registered would be ignored by the next AddCollider or AddRigidbody, and its
        // record pointer would refer to freed memory.
        for (Rigidbody* rb : g_world->rigidbodies) {
            rb->_registered = false;
            rb->_body = nullptr;
        }
        for (Collider* c : g_world->colliders) {
            c->_registered = false;
            c->_staticBody = nullptr;
        }
    }
    // The hooks stay installed and do nothing without a world; the next registration makes a fresh
    // one with the default gravity.
    g_world.reset();
    g_gravity = kDefaultGravity;
}

} // namespace Engine
