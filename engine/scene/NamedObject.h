#pragma once

#include "engine/scene/Object.h"

#include <string>
#include <utility>

namespace Engine {

// An Object with a name of its own: scene objects and assets (components answer with their
// object's name).
class NamedObject : public Object {
public:
    const std::string& name() const override { return _name; }
    void SetName(std::string name) override { _name = std::move(name); }

protected:
    NamedObject() = default;

private:
    std::string _name;
};

} // namespace Engine
