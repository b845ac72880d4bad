#pragma once

#include "engine/scene/NamedObject.h"

#include <string>
#include <string_view>

namespace Engine {

template <typename T>
struct Fields;

// The raw bytes of an asset file (word lists and other text).
class TextAsset : public NamedObject {
public:
    static void Reflect(Fields<TextAsset>& fields);

    TextAsset() = default;
    TextAsset(std::string name, std::string bytes) : _bytes(std::move(bytes)) { SetName(std::move(name)); }

    std::string_view text() const { return _bytes; }
    const std::string& bytes() const { return _bytes; }

private:
    std::string _bytes;
};

} // namespace Engine
