/*
 * Runs the Box2D world behind Physics2D and keeps it matched to the scene's transforms. The world
 * is created with the first registered body, while gravity is held apart from it and can be set
 * earlier. In Simulate, listed bodies without a b2Body are built and pending moves are taken, the
 * world steps once, then kinematic targets are settled and poses are written back. The synced pose
 * on each Rigidbody2D links one step to the next: the transform is compared with it to notice a
 * move made by hand.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/PhysicsStep.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <memory>
#include <vector>

namespace Engine {

namespace {

const Vector2 kDefaultGravity2D(0.0f, -9.81f);
// Box2D's own advice for games.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

struct World2D {
    b2World world{b2Vec2(kDefaultGravity2D.x, kDefaultGravity2D.y)};
    std::vector<Rigidbody2D*> bodies;
};

Vector2 g_gravity2D = kDefaultGravity2D;
std::unique_ptr<World2D> g_world2D;

World2D& TheWorld2D() {
    if (!g_world2D) {
        g_world2D = std::make_unique<World2D>();
        g_world2D->world.SetGravity(b2Vec2(g_gravity2D.x, g_gravity2D.y));
        PhysicsStep::Install(&Physics2D::Simulate);
        ClassState::RegisterReset(&Physics2D::Reset);
    }
    return *g_world2D;
}

float AngleOf(const Transform& t) {
    return t.rotation().eulerAngles().z;
}

} // namespace

struct Physics2DInternals {
    // Box2D works in radians while the component keeps degrees, so angle and spin are both
    // converted. Recording the synced pose here keeps Prepare, which runs next, from taking the
    // starting pose for a move by hand.
    static void Build(World2D& w, Rigidbody2D& rb) {
        const Transform& t = rb.transform();
        b2BodyDef def;
        def.type = rb._isKinematic ? b2_kinematicBody : b2_dynamicBody;
        const Vector3 p = t.position();
        def.position.Set(p.x, p.y);
        def.angle = AngleOf(t) * Mathf::Deg2Rad;
        def.linearVelocity.Set(rb._velocity.x, rb._velocity.y);
        def.angularVelocity = rb._angularVelocity * Mathf::Deg2Rad;
        def.gravityScale = rb._gravityScale;
        def.bullet = false;
        rb._body = w.world.CreateBody(&def);
        // With a mass of 2 the inertia comes to 0.5 * 2 * 0.25 = 0.25.
        if (!rb._isKinematic) {
            // No shapes give the body its mass, so it is set here (a disc of radius 0.5).
            b2MassData data{rb._mass, b2Vec2(0.0f, 0.0f), 0.5f * rb._mass * 0.25f};
            rb._body->SetMassData(&data);
        }
        rb._syncedPosition = p;
        rb._syncedAngle = AngleOf(t);
    }

    // Must run while the b2Body still exists. Build reads these fields, so a body that is removed
    // and added again goes on with the speed it had.
    static void SaveState(Rigidbody2D& rb) {
        const b2Vec2 v = rb._body->GetLinearVelocity();
        rb._velocity = Vector2(v.x, v.y);
        rb._angularVelocity = rb._body->GetAngularVelocity() * Mathf::Rad2Deg;
    }

    // Moves made by hand, then MovePosition/MoveRotation. A kinematic body is given the speed that
    // takes it to its target over the step, and that speed is taken back after the step.
    static void Prepare(Rigidbody2D& rb, float seconds) {
        Transform& t = rb.transform();
        b2Body& body = *rb._body;
        const Vector3 p = t.position();
        const float angle = AngleOf(t);
        // Exact equality works because Publish stores what the transform itself reads back, so a
        // difference means the transform was moved since. A change of z alone counts too, and puts
        // the body at the same x and y.
        if (!(p.x == rb._syncedPosition.x && p.y == rb._syncedPosition.y && p.z == rb._syncedPosition.z) ||
            angle != rb._syncedAngle) {
            body.SetTransform(b2Vec2(p.x, p.y), angle * Mathf::Deg2Rad);
            rb._syncedPosition = p;
            rb._syncedAngle = angle;
        }
        rb._restore = false;
        if (!rb._hasMovePosition && !rb._hasMoveRotation) return;
        const b2Vec2 target =
            rb._hasMovePosition ? b2Vec2(rb._movePosition.x, rb._movePosition.y) : body.GetPosition();
        const float targetAngle = rb._hasMoveRotation ? rb._moveRotation * Mathf::Deg2Rad : body.GetAngle();
        if (rb._isKinematic) {
            // The body's own velocity is saved before it is overwritten. Going from x = 1 to x = 2
            // in a step of 0.02 s takes a speed of 50, which must not outlive that step.
            const b2Vec2 own = body.GetLinearVelocity();
            rb._restore = true;
            rb._restoreVelocity = Vector2(own.x, own.y);
            rb._restoreSpin = body.GetAngularVelocity();
            rb._moveTarget = Vector2(target.x, target.y);
            rb._moveTargetAngle = targetAngle;
            if (rb._hasMovePosition) body.SetLinearVelocity((1.0f / seconds) * (target - body.GetPosition()));
            if (rb._hasMoveRotation) body.SetAngularVelocity((targetAngle - body.GetAngle()) / seconds);
        } else {
            body.SetTransform(target, targetAngle);
        }
        rb._hasMovePosition = rb._hasMoveRotation = false;
    }

    static void Publish(Rigidbody2D& rb) {
        b2Body& body = *rb._body;
        const b2Vec2 p = body.GetPosition();
        const b2Vec2 v = body.GetLinearVelocity();
        // Checked before anything is written, so a bad number does not reach the transform. The
        // synced pose is still the one from before the step, which makes it the place to go back
        // to.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(body.GetAngle()) ||
            !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(body.GetAngularVelocity())) {
            if (!rb._warnedBadState) {
                Debug::LogError(
                    "Rigidbody2D on \"" + rb.gameObject().name() +
                    "\": the simulation gave a pose or velocity that is not a number; the body is "
                    "put back where it was, at rest");
                rb._warnedBadState = true;
            }
            body.SetTransform(b2Vec2(rb._syncedPosition.x, rb._syncedPosition.y),
                              rb._syncedAngle * Mathf::Deg2Rad);
            body.SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            body.SetAngularVelocity(0.0f);
            return;
        }
        Transform& t = rb.transform();
        const float z = t.position().z;
        t.SetPositionAndRotation(Vector3(p.x, p.y, z),
                                 Quaternion::Euler(0.0f, 0.0f, body.GetAngle() * Mathf::Rad2Deg));
        // Read back from the transform, not copied from the body: the trip through a quaternion
        // can shift the last digits, and Prepare would take that for a move by hand.
        rb._syncedPosition = t.position();
        rb._syncedAngle = AngleOf(t);
    }
};

Vector2 Physics2D::gravity() {
    return g_gravity2D;
}

void Physics2D::SetGravity(Vector2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        Debug::LogWarning("Physics2D: a gravity that is not a number is refused; it stays as it was");
        return;
    }
    g_gravity2D = gravity;
    if (g_world2D) g_world2D->world.SetGravity(b2Vec2(gravity.x, gravity.y));
}

int Physics2D::BodyCount() {
    return g_world2D ? static_cast<int>(g_world2D->bodies.size()) : 0;
}

void Physics2D::AddRigidbody(Rigidbody2D& body) {
    World2D& w = TheWorld2D();
    if (body._registered) return;
    body._registered = true;
    w.bodies.push_back(&body);
}

void Physics2D::RemoveRigidbody(Rigidbody2D& body) {
    if (!g_world2D || !body._registered) return;
    World2D& w = *g_world2D;
    body._registered = false;
    std::erase(w.bodies, &body);
    if (body._body) {
        Physics2DInternals::SaveState(body);
        w.world.DestroyBody(body._body);
        body._body = nullptr;
    }
}

void Physics2D::Simulate(float seconds) {
    if (!g_world2D) return;
    // The negated test also turns away NaN, which fails every comparison. Prepare divides by this
    // value, so zero must not get through.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    World2D& w = *g_world2D;
    if (w.bodies.empty()) return;
    for (Rigidbody2D* rb : w.bodies) {
        if (!rb->_body) Physics2DInternals::Build(w, *rb);
        Physics2DInternals::Prepare(*rb, seconds);
    }
    w.world.Step(seconds, kVelocityIterations, kPositionIterations);
    for (Rigidbody2D* rb : w.bodies) {
        // Settled before Publish, so the transform gets the exact target, and the body's own
        // velocity is back for the next step.
        if (rb->_restore) {
            rb->_body->SetTransform(b2Vec2(rb->_moveTarget.x, rb->_moveTarget.y), rb->_moveTargetAngle);
            rb->_body->SetLinearVelocity(b2Vec2(rb->_restoreVelocity.x, rb->_restoreVelocity.y));
            rb->_body->SetAngularVelocity(rb->_restoreSpin);
            rb->_restore = false;
        }
        Physics2DInternals::Publish(*rb);
    }
}

void Physics2D::Reset() {
    if (g_world2D) {
        // Destroying the world frees its b2Body objects, so the pointers to them are cleared
        // first. With _registered off, a component takes part again only after another
        // AddRigidbody.
        for (Rigidbody2D* rb : g_world2D->bodies) {
            rb->_registered = false;
            rb->_body = nullptr;
        }
    }
    g_world2D.reset();
    g_gravity2D = kDefaultGravity2D;
}

} // namespace Engine
