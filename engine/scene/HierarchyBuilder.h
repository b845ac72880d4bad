#pragma once

namespace Engine {

class GameObject;
class Transform;

// Parent links made in bulk, for code that builds whole hierarchies in a scene that does not run
// (the scene loader, the hierarchy cloner). SetParent walks the parent chain and the moved
// subtree on every call, so a file of n objects linked one by one costs n times its depth; here
// the caller checks cycles and depth for the whole set once, links, then refreshes each root.
// Nothing here recurses, so it is safe on hierarchies of any depth.
class HierarchyBuilder {
public:
    // Appends `child` (a root) to `parent`'s children. No cycle, depth, scene or layout checks:
    // the caller has made them. Call RefreshActive on the root once the links are made.
    static void Link(Transform& child, Transform& parent);
    // Recomputes "active in the hierarchy" for `root` and everything below it, without callbacks.
    static void RefreshActive(GameObject& root);
    // Levels from the root down to `transform` (a root is at level 1).
    static int Level(const Transform& transform);
    // Levels of the subtree under `transform`, itself included (a leaf has height 1).
    static int Height(const Transform& transform);
};

} // namespace Engine
