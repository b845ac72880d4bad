#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Color.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

template <typename T>
struct Fields;

// Named colour properties. Material files are data assets:
//   {"type": "Material", "_colors": {"_Color": "#E94F37"}}
// Every mesh is drawn lit by the one mesh program; "_Color" tints it.
// Renderers share the material they are given; Instantiate makes a copy that can be changed
// alone and lives until destroyed (Object::Destroy) or until the asset database unloads.
class Material : public DataAsset {
public:
    static void Reflect(Fields<Material>& fields);

    // A runtime copy of `source`, named "<name> (Instance)", owned by the asset database.
    static Material* Instantiate(const Material& source);

    bool HasProperty(int id) const;
    bool HasProperty(const std::string& name) const;
    // An unset colour reads as white, as a shader's default tint would.
    Color GetColor(int id) const;
    Color GetColor(const std::string& name) const;
    void SetColor(int id, Color color);
    void SetColor(const std::string& name, Color color);
    // The main colour, "_Color".
    Color color() const;
    void SetColor(Color color);

    static int ColorId();

protected:
    void OnLoaded() override;

private:
    Color* Find(int id);
    const Color* Find(int id) const;

    // As written in files; _byId is what is read and changed at run time.
    std::map<std::string, Color> _colors;
    std::vector<std::pair<int, Color>> _byId;
};

} // namespace Engine
