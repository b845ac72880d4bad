/*
 * Colours are kept twice: by name for reading files, and in a list by property id that lookups
 * scan. OnLoaded fills the list from the names once the fields are read; after that SetColor
 * writes both, so they stay in step.
 */
#include "engine/assets/Material.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Shader.h"
#include "engine/reflect/FieldCodec.h"

namespace Engine {

void Material::Reflect(Fields<Material>& fields) {
    fields.Name("Material");
    fields.Field("_colors", &Material::_colors);
}

int Material::ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

// Starts from an empty list, so a repeated call adds no second entry for a name.
void Material::OnLoaded() {
    _byId.clear();
    for (const auto& [name, value] : _colors)
        _byId.emplace_back(Shader::PropertyToID(name), value);
}

// Copies both forms, because OnLoaded is not called here to derive the list.
Material* Material::Instantiate(const Material& source) {
    auto copy = std::make_unique<Material>();
    copy->SetName(source.name() + " (Instance)");
    copy->_colors = source._colors;
    copy->_byId = source._byId;
    return static_cast<Material*>(AssetDatabase::AddRuntimeAsset(std::move(copy)));
}

// The pointer leads into the vector, so it holds only until SetColor adds an entry.
Color* Material::Find(int id) {
    for (auto& [key, value] : _byId) {
        if (key == id) return &value;
    }
    return nullptr;
}

const Color* Material::Find(int id) const {
    return const_cast<Material*>(this)->Find(id);
}

bool Material::HasProperty(int id) const {
    return Find(id) != nullptr;
}
bool Material::HasProperty(const std::string& name) const {
    return HasProperty(Shader::PropertyToID(name));
}

Color Material::GetColor(int id) const {
    const Color* c = Find(id);
    return c ? *c : Color::white();
}
Color Material::GetColor(const std::string& name) const {
    return GetColor(Shader::PropertyToID(name));
}

void Material::SetColor(int id, Color color) {
    if (Color* c = Find(id)) {
        *c = color;
    } else {
        _byId.emplace_back(id, color);
    }
    _colors[Shader::IdToName(id)] = color;
}
void Material::SetColor(const std::string& name, Color color) {
    SetColor(Shader::PropertyToID(name), color);
}

Color Material::color() const {
    return GetColor(ColorId());
}
void Material::SetColor(Color color) {
    SetColor(ColorId(), color);
}

} // namespace Engine
