#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

class GameObject;
class Scene;

// Turns scene and prefab files into objects. A file is read in full, every object and component
// made and every setting read and checked before anything reaches a running scene; the first
// fault throws AssetError naming file, object, component and field, and everything made so far
// is dropped.
//
// File shape:
//   { "objects": [
//       { "id": "keyboard", "name": "Keyboard", "tag": "Untagged", "active": true,
//         "parent": "canvas", "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "components": [ { "type": "RadialKeyboard", "enabled": true, "_keyboardRadius": 250 } ] } ] }
// "position", "rotation" (Euler degrees, or a quaternion [x, y, z, w]) and "scale" are local to
// the parent. A Transform-derived entry among the components (RectTransform) becomes the object's
// own placement component. References: {"ref": "id", "component": "Type"} for objects of the same
// file, {"asset": "path", "component": "Type"} for prefabs and {"asset": "path"} for data and
// text assets.
// An entry with "prefab": "prefabs/x.json" is a copy of that prefab (its root and children) with
// the entry's name, tag, active, parent, placement and component settings on top; a component
// type the prefab lacks is added. "overrides" sets values of the prefab's other objects in the same
// way, by their ids in the prefab file (name, tag, active, placement and components):
//   { "id": "bot1", "prefab": "prefabs/climber.json", "position": [-3, 0, 0],
//     "overrides": { "body": { "components": [ { "type": "MeshRenderer",
//                                                "_material": { "asset": "materials/red.json" } } ] } } }
class SceneLoader {
public:
    static std::unique_ptr<Scene> BuildScene(std::string_view json, const std::string& label,
                                             std::string name, int buildIndex);
    // Builds a prefab file (exactly one root object) into `container`, returning the root; `ids`,
    // when given, receives the file's objects by id.
    static GameObject* BuildPrefab(std::string_view json, const std::string& label, Scene& container,
                                   std::unordered_map<std::string, GameObject*>* ids = nullptr);
};

} // namespace Engine
