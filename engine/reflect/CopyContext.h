#pragma once

#include <unordered_map>

namespace Engine {

class Object;

// Maps objects of a copied hierarchy to their copies; objects outside it map to themselves.
class CopyContext {
public:
    void Add(const Object* original, Object* copy) { _map[original] = copy; }

    Object* Map(const Object* original) const {
        auto it = _map.find(original);
        return it != _map.end() ? it->second : const_cast<Object*>(original);
    }

private:
    std::unordered_map<const Object*, Object*> _map;
};

} // namespace Engine
