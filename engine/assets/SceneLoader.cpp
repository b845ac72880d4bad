#include "engine/assets/SceneLoader.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetReadContext.h"
#include "engine/assets/JsonDocument.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/StartupMarks.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/HierarchyBuilder.h"
#include "engine/scene/HierarchyCloner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Engine {

namespace {

using nlohmann::json;

// A key outside these sets refuses the file, so a misspelt one is reported instead of being
// ignored.
const std::set<std::string, std::less<>> kObjectKeys = {"id",         "name",     "tag",      "active",
                                                        "parent",     "position", "rotation", "scale",
                                                        "components", "prefab",   "overrides"};
// What a prefab instance may set on the prefab's other objects.
const std::set<std::string, std::less<>> kOverrideKeys = {"name",     "tag",   "active",    "position",
                                                          "rotation", "scale", "components"};

// Open-addressed tables for the per-object lookups of a load: a node-based map allocates a node
// per object and follows it at every probe, which a file of a million objects pays for in cache
// misses and page faults. Slots hold a piece of the hash beside the item's place, so a probe
// that misses touches no key.
std::size_t TableSizeFor(std::size_t items) {
    std::size_t size = 16;
    while (size < items * 2)
        size *= 2;
    return size;
}

// Each id's entry, the ids viewed in the parsed document, in the order they were added.
class IdTable {
public:
    // Empties the table, keeping its memory.
    void clear() {
        _items.clear();
        _slots.clear();
    }
    void reserve(std::size_t count) {
        _items.reserve(count);
        if (_slots.size() < TableSizeFor(count)) Rehash(TableSizeFor(count));
    }
    static std::uint64_t Hash(std::string_view id) { return std::hash<std::string_view>{}(id); }
    // Where a probe for `hash` begins, for the caller to prefetch: a table of a million ids is
    // larger than the caches, so each probe would wait on memory; asked for a few ids ahead, the
    // reads overlap. (The prefetch stays in the caller: GCC drops a call to a function that does
    // nothing but prefetch, taking it for one without effect.)
    const std::uint64_t* SlotOf(std::uint64_t hash) const {
        return _slots.data() + (static_cast<std::size_t>(hash) & (_slots.size() - 1));
    }
    // False when the id is there already.
    bool emplace(std::string_view id, std::size_t index) { return emplace(id, index, Hash(id)); }
    bool emplace(std::string_view id, std::size_t index, std::uint64_t hash) {
        if (_slots.size() < TableSizeFor(_items.size() + 1)) Rehash(TableSizeFor(_items.size() + 1));
        std::uint64_t& slot = Probe(id, hash);
        if (slot != 0) return false;
        _items.emplace_back(id, index);
        slot = (hash & kHashBits) | _items.size();
        return true;
    }
    const std::size_t* find(std::string_view id) const {
        if (_slots.empty()) return nullptr;
        const std::uint64_t slot = const_cast<IdTable*>(this)->Probe(id, Hash(id));
        return slot == 0 ? nullptr : &_items[(slot & ~kHashBits) - 1].second;
    }
    const std::vector<std::pair<std::string_view, std::size_t>>& items() const { return _items; }

private:
    static constexpr std::uint64_t kHashBits = ~std::uint64_t{0} << 32;

    // The slot holding `id`, or the empty one where it goes.
    std::uint64_t& Probe(std::string_view id, std::uint64_t hash) {
        const std::size_t mask = _slots.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
            std::uint64_t& slot = _slots[i];
            if (slot == 0) return slot;
            if ((slot & kHashBits) == (hash & kHashBits) && _items[(slot & ~kHashBits) - 1].first == id)
                return slot;
        }
    }
    void Rehash(std::size_t size) {
        _slots.assign(size, 0);
        for (std::size_t n = 0; n < _items.size(); ++n) {
            const std::uint64_t hash = Hash(_items[n].first);
            Probe(_items[n].first, hash) = (hash & kHashBits) | (n + 1);
        }
    }

    std::vector<std::uint64_t> _slots; // 0 empty; else high hash bits | place in _items + 1
    std::vector<std::pair<std::string_view, std::size_t>> _items;
};

// The world matrix of each transform the placement check has composed, by its place in a list.
class TransformTable {
public:
    struct Slot {
        const Transform* key = nullptr;
        std::size_t world = 0; // place in the list of world matrices
    };
    explicit TransformTable(std::size_t count) : _slots(TableSizeFor(count)) {}
    // The transform's slot, made when it is new. Later calls may move it.
    Slot& At(const Transform* t) {
        if (_slots.size() < TableSizeFor(_count + 1)) Grow();
        Slot& slot = Probe(t);
        if (!slot.key) {
            slot.key = t;
            ++_count;
        }
        return slot;
    }
    const Slot* Find(const Transform* t) const {
        const Slot& slot = const_cast<TransformTable*>(this)->Probe(t);
        return slot.key ? &slot : nullptr;
    }

private:
    Slot& Probe(const Transform* t) {
        const std::size_t mask = _slots.size() - 1;
        std::uint64_t h =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t)) * 0x9E3779B97F4A7C15ull;
        for (std::size_t i = static_cast<std::size_t>(h >> 32) & mask;; i = (i + 1) & mask)
            if (!_slots[i].key || _slots[i].key == t) return _slots[i];
    }
    void Grow() {
        std::vector<Slot> old(_slots.size() * 2);
        old.swap(_slots);
        for (const Slot& s : old)
            if (s.key) Probe(s.key) = s;
    }

    std::vector<Slot> _slots;
    std::size_t _count = 0;
};

// The value of `key` in the object `o`, or nullptr.
const json* JsonFind(const json& o, const char* key) {
    const auto at = o.find(key);
    return at == o.end() ? nullptr : &*at;
}

// One per object of the file, and one per object a prefab instance overrides. Kept small: a file
// of a million objects has a million of them, and a list past glibc's largest heap block (32 MB)
// is mapped fresh, page by page, at every load.
struct Entry {
    static constexpr std::uint32_t kNoComponents = ~std::uint32_t{0};

    const json* source = nullptr;
    GameObject* object = nullptr;
    // Where the components its "components" entries set begin in the file's list of them.
    std::uint32_t firstComponent = kNoComponents;
    std::uint32_t place = 0;                        // in the file's list of objects
    mutable std::unique_ptr<std::string> labelText; // an override's, else made by label()

    // How errors name the object. Made when first asked for: a load that succeeds needs none,
    // and making one per object of a large file is a string made and freed for each.
    const std::string& label() const {
        if (!labelText) {
            const json* id = source && source->is_object() ? JsonFind(*source, "id") : nullptr;
            labelText = std::make_unique<std::string>(
                id && id->is_string() && !id->get_ref<const std::string&>().empty()
                    ? "object \"" + id->get_ref<const std::string&>() + "\""
                    : "object #" + std::to_string(place));
        }
        return *labelText;
    }
};
static_assert(sizeof(Entry) <= 32, "a million entries must stay below glibc's largest heap block");

class FileContext : public AssetReadContext {
public:
    // The file's entries: its objects in file order, then the objects its prefab instances
    // override.
    std::vector<Entry> entries;
    // The components every entry's "components" entries set, each entry's after the one before.
    std::vector<Component*> components;
    // Each id's entry, the ids viewed in the parsed document: one table for the parents and the
    // references, looked up without making a string.
    IdTable ids;
    // Per object of the file while its hierarchy is worked out: its "parent" (or nullptr), the
    // place of its parent's entry, its level, whether objects lie below it.
    std::vector<const json*> parentValues;
    std::vector<std::size_t> parentOf;
    std::vector<int> level;
    std::vector<char> above;
    // A scene's steps are marked; the prefabs it loads on the way are not.
    bool marks = false;

    // Empties every list, keeping its memory.
    void Reset() {
        entries.clear();
        components.clear();
        ids.clear();
        parentValues.clear();
        parentOf.clear();
        level.clear();
        above.clear();
        marks = false;
    }
    std::size_t capacity() const { return entries.capacity(); }

    GameObject* FindObject(std::string_view id) override {
        const std::size_t* at = ids.find(id);
        GameObject* object = at ? entries[*at].object : nullptr;
        if (!object)
            throw FieldError("dangling reference: no object with id \"" + std::string(id) +
                             "\" in this file");
        return object;
    }
};

// Made once: an empty list is an allocation, once per object otherwise.
const json& NoComponents() {
    static const json none = json::array();
    return none;
}

// An empty `where` drops its part: file "a.json" and where "object #2" give "a.json: object #2:
// ...", without it just "a.json: ...".
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& message) {
    throw AssetError(file + ": " + (where.empty() ? "" : where + ": ") + message);
}

json Parse(std::string_view text, const std::string& file) {
    return JsonDocument::Parse(text, file);
}

std::string Kind(const json& v) {
    return detail::JsonKind(v);
}

template <typename Codec, typename Value>
void ReadTransformValue(const json& object, const char* key, const std::string& file, const Entry& entry,
                        Value& out) {
    if (!object.contains(key)) return;
    NullReadContext none;
    try {
        Codec::Read(object[key], out, none);
    } catch (const FieldError& e) {
        Fail(file, entry.label() + ", \"" + key + "\"" + e.path(), e.what());
    }
}

// Checks the types of an entry's "components"; returns the Transform type among them (the plain
// Transform when there is none).
const TypeInfo* CheckComponentTypes(const json& components, const std::string& file, const Entry& entry) {
    if (!components.is_array()) Fail(file, entry.label(), "\"components\" must be a list");
    const TypeInfo* transformType = &TypeRegistry::Get<Transform>();
    for (std::size_t c = 0; c < components.size(); ++c) {
        const json& comp = components[c];
        const auto where = [&] { return entry.label() + ", component #" + std::to_string(c); };
        if (!comp.is_object()) Fail(file, where(), "expected an object, found " + Kind(comp));
        if (!comp.contains("type") || !comp["type"].is_string())
            Fail(file, where(), "needs a \"type\" naming the component");
        const std::string typeName = comp["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type)
            Fail(file, entry.label() + ", component \"" + typeName + "\"",
                 TypeRegistry::UnknownTypeMessage(typeName));
        if (type->kind != TypeInfo::Kind::Component)
            Fail(file, entry.label() + ", component \"" + typeName + "\"",
                 "\"" + typeName + "\" is not a component type");
        if (type->isTransform) {
            if (transformType != &TypeRegistry::Get<Transform>())
                Fail(file, entry.label(), "has two Transform components");
            transformType = type;
        }
    }
    return transformType;
}

// An entry's tag, active switch and placement, onto its object.
void ReadObjectValues(const json& o, GameObject& go, const std::string& file, const Entry& entry) {
    if (o.contains("tag")) {
        if (!o["tag"].is_string()) Fail(file, entry.label(), "\"tag\" must be a string");
        go.SetTag(o["tag"].get<std::string>());
    }
    if (o.contains("active")) {
        if (!o["active"].is_boolean()) Fail(file, entry.label(), "\"active\" must be true or false");
        go.SetActive(o["active"].get<bool>());
    }
    Vector3 position = go.transform().localPosition(), scale = go.transform().localScale();
    Quaternion rotation = go.transform().localRotation();
    ReadTransformValue<Codec<Vector3>>(o, "position", file, entry, position);
    ReadTransformValue<Codec<Quaternion>>(o, "rotation", file, entry, rotation);
    ReadTransformValue<Codec<Vector3>>(o, "scale", file, entry, scale);
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalRotation(rotation);
    go.transform().SetLocalScale(scale);
}

// The component each entry of `components` sets. On a copy of a prefab that is the component of
// that type the copy has, and a type it lacks is added.
void AttachComponents(const json& components, bool onCopy, Entry& entry, std::vector<Component*>& made) {
    GameObject* go = entry.object;
    if (!components.empty()) entry.firstComponent = static_cast<std::uint32_t>(made.size());
    for (const json& comp : components) {
        const TypeInfo* type = TypeRegistry::Find(comp["type"].get<std::string>());
        Component* target = nullptr;
        if (type->isTransform) {
            target = &go->transform();
        } else if (onCopy) {
            for (const auto& existing : go->components()) {
                if (existing->type() == type) {
                    target = existing.get();
                    break;
                }
            }
        }
        made.push_back(target ? target : go->AddComponent(*type));
    }
}

// The object of `copyRoot` that stands where `original` stands below `originalRoot`, the
// hierarchy `copyRoot` was copied from.
GameObject& Counterpart(const GameObject& originalRoot, GameObject& copyRoot, const GameObject& original) {
    // Records sibling indices from the object up to the root, then follows them in reverse on the
    // copy. For the third child of the root's first child the path is {2, 0}, walked as 0, then 2.
    // `original` must lie at or below originalRoot, or the climb never meets its end. The copy
    // must still have the prefab's child order, which holds here because the file's own parents
    // are linked later.
    std::vector<int> path;
    for (const Transform* t = &original.transform(); t != &originalRoot.transform(); t = t->parent())
        path.push_back(t->GetSiblingIndex());
    Transform* copy = &copyRoot.transform();
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        copy = copy->GetChild(*it);
    return copy->gameObject();
}

// The entries that set values of a prefab instance's other objects ("overrides", by their ids in
// the prefab file), in file order of the prefab.
void BuildOverrides(const json& o, const Entry& instance, const GameObject& prefab,
                    const std::string& prefabPath, const std::string& file, std::vector<Entry>& out,
                    std::vector<Component*>& made) {
    const std::string label = instance.label() + ", \"overrides\"";
    const json& overrides = o["overrides"];
    if (!overrides.is_object())
        Fail(file, label, "expected an object of the prefab's object ids, found " + Kind(overrides));
    for (const auto& [id, values] : overrides.items()) {
        const std::string where = label + ", \"" + id + "\"";
        const GameObject* original = AssetDatabase::FindPrefabObject(prefabPath, id);
        if (!original)
            Fail(file, where, "prefab \"" + prefabPath + "\" has no object with id \"" + id + "\"");
        if (original == &prefab)
            Fail(file, where, "that is the prefab's root; its values go on the instance's entry itself");
        if (!values.is_object()) Fail(file, where, "expected an object, found " + Kind(values));
        for (const auto& [key, _] : values.items()) {
            if (!kOverrideKeys.count(key))
                Fail(file, where,
                     "unknown key \"" + key +
                         "\" (an override sets name, tag, active, position, "
                         "rotation, scale and components)");
        }
        const json& components = values.contains("components") ? values["components"] : NoComponents();
        Entry entry;
        entry.source = &values;
        entry.labelText = std::make_unique<std::string>(where);
        const TypeInfo* transformType = CheckComponentTypes(components, file, entry);
        entry.object = &Counterpart(prefab, *instance.object, *original);
        if (transformType != &TypeRegistry::Get<Transform>() && transformType != original->transform().type())
            Fail(file, where, "a prefab's object keeps its kind of Transform");
        if (values.contains("name")) {
            if (!values["name"].is_string()) Fail(file, where, "\"name\" must be a string");
            entry.object->SetName(values["name"].get<std::string>());
        }
        ReadObjectValues(values, *entry.object, file, entry);
        AttachComponents(components, true, entry, made);
        out.push_back(std::move(entry));
    }
}

[[noreturn]] void TooDeep(const std::string& file, const std::string& where, int levels) {
    Fail(file, where,
         "the hierarchy is " + std::to_string(levels) + " levels deep here; at most " +
             std::to_string(Transform::MAX_HIERARCHY_DEPTH) + " are allowed");
}

// A template setting of this file naming one of its objects: `owner` copies `target` at run time.
struct TemplateUse {
    // Plain references into the scene being built, so a use must not outlive it. `where` is the
    // finished error position, made while the entry is at hand.
    const GameObject& owner;
    const GameObject& target;
    std::string where;
};

// A copy of a template brings along the copiers inside it, so a template holding its own copier,
// or templates whose copiers copy each other in a ring, make copies without end.
void RefuseEndlessCopies(const std::string& file, const std::vector<TemplateUse>& uses) {
    // Treats templates as nodes of a graph, with an edge from T to every template that a copier
    // inside T copies; a ring in it means endless copies. Needs the parent links in place, since
    // "inside" is found by climbing parents. Example: A holds a copier of B and B holds a copier
    // of A. The search opens A, then B, meets A still open and refuses the file.
    if (uses.empty()) return;
    // copies[T]: the templates copied by copiers inside T (T itself included).
    std::unordered_map<const GameObject*, std::vector<std::size_t>> copies;
    // Every target becomes a key before any edge is added. The climb below can then tell templates
    // from ordinary objects, and the lookup copies[node] in the search never inserts into the map
    // being looped over.
    for (const TemplateUse& use : uses)
        copies.try_emplace(&use.target);
    for (std::size_t u = 0; u < uses.size(); ++u) {
        if (uses[u].owner.transform().IsChildOf(uses[u].target.transform()))
            Fail(file, uses[u].where,
                 "the template \"" + uses[u].target.name() +
                     "\" holds this component's own object, so every copy would copy itself again");
        // Climbs to the top rather than stopping at the first template: a copier inside nested
        // templates comes along when any of them is copied, so it counts for each.
        for (const Transform* t = &uses[u].owner.transform(); t; t = t->parent()) {
            auto it = copies.find(&t->gameObject());
            if (it != copies.end()) it->second.push_back(u);
        }
    }
    // A ring among the templates, by depth-first search with a stack of its own.
    enum class Mark { None, Open, Done };
    // Open means on the current search path, Done means fully explored. Meeting a Done template is
    // no ring: if A copies B and C, and B copies C too, C is simply reached twice.
    std::unordered_map<const GameObject*, Mark> marks;
    for (const auto& [start, _] : copies) {
        if (marks[start] != Mark::None) continue;
        std::vector<std::pair<const GameObject*, std::size_t>> stack{{start, 0}};
        marks[start] = Mark::Open;
        while (!stack.empty()) {
            // Both names refer into the top of the stack, so they must not be used after the
            // pop_back or emplace_back below.
            auto& [node, next] = stack.back();
            const std::vector<std::size_t>& out = copies[node];
            if (next == out.size()) {
                marks[node] = Mark::Done;
                stack.pop_back();
                continue;
            }
            // Advances the stored position before going deeper, so the search resumes at the next
            // edge when it returns to this template.
            const TemplateUse& use = uses[out[next++]];
            Mark& mark = marks[&use.target];
            if (mark == Mark::Open)
                Fail(file, use.where,
                     "the template \"" + use.target.name() +
                         "\" is copied again by the copies it leads to, so copies would be made without end");
            if (mark == Mark::None) {
                mark = Mark::Open;
                stack.emplace_back(&use.target, 0);
            }
        }
    }
}

void BuildObjects(const json& doc, const std::string& file, Scene& staging, FileContext& context) {
    if (!doc.is_object()) Fail(file, "", "expected a JSON object with \"objects\", found " + Kind(doc));
    for (const auto& [key, _] : doc.items()) {
        if (key != "objects" && key != "description")
            Fail(file, "", "unknown key \"" + key + "\" (expected \"objects\")");
    }
    if (!doc.contains("objects") || !doc["objects"].is_array())
        Fail(file, "", "\"objects\" must be a list of objects");
    const json& list = doc["objects"];
    std::vector<Entry>& entries = context.entries;
    entries.resize(list.size());
    std::vector<Entry> overrideEntries;

    // Ids and parents before anything is made: a file whose hierarchy is cyclic or deeper than
    // the limit is refused without building it, and its chains are walked once, not per object.
    IdTable& idIndex = context.ids;
    idIndex.reserve(list.size());
    std::vector<const json*>& parentValues = context.parentValues;
    parentValues.assign(list.size(), nullptr);
    // In runs of a few entries: each run's ids are read and their slots asked for before any is
    // entered, so that the table's cache misses overlap. Faults are still reported in file order:
    // a run ends before a faulty entry, which is then met alone.
    constexpr std::size_t kRun = 16;
    std::uint64_t hashes[kRun];
    for (std::size_t start = 0; start < list.size();) {
        std::size_t end = start, ids = 0;
        for (; end < list.size() && end - start < kRun; ++end) {
            const json& o = list[end];
            if (!o.is_object()) break;
            const auto idAt = o.find("id");
            if (idAt == o.end()) continue;
            if (!idAt->is_string() || idAt->get_ref<const std::string&>().empty()) break;
            const std::string& id = idAt->get_ref<const std::string&>();
            hashes[ids] = IdTable::Hash(id);
            __builtin_prefetch(idIndex.SlotOf(hashes[ids++]));
        }
        const bool faulty = end == start;
        if (faulty) ++end;
        for (std::size_t i = start, next = 0; i < end; ++i) {
            const json& o = list[i];
            Entry& entry = entries[i];
            entry.source = &o;
            entry.place = static_cast<std::uint32_t>(i);
            if (!o.is_object()) Fail(file, entry.label(), "expected an object, found " + Kind(o));
            parentValues[i] = JsonFind(o, "parent");
            const auto idAt = o.find("id");
            if (idAt == o.end()) continue;
            if (!idAt->is_string() || idAt->get_ref<const std::string&>().empty())
                Fail(file, entry.label(), "\"id\" must be a non-empty string");
            const std::string& id = idAt->get_ref<const std::string&>();
            const std::uint64_t hash = faulty ? IdTable::Hash(id) : hashes[next++];
            if (!idIndex.emplace(id, i, hash))
                Fail(file, entry.label(), "the id \"" + id + "\" is used twice");
        }
        start = end;
    }
    constexpr std::size_t kRoot = static_cast<std::size_t>(-1);
    std::vector<std::size_t>& parentOf = context.parentOf;
    parentOf.assign(entries.size(), kRoot);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const json* parentValue = parentValues[i];
        if (!parentValue || parentValue->is_null()) continue;
        if (!parentValue->is_string()) Fail(file, entries[i].label(), "\"parent\" must be an object id");
        const std::string& parentId = parentValue->get_ref<const std::string&>();
        const std::size_t* parent = idIndex.find(parentId);
        if (!parent)
            Fail(file, entries[i].label(), "dangling parent: no object with id \"" + parentId + "\"");
        parentOf[i] = *parent;
    }
    // level[i]: 1 for a root
    // entry already known, so each entry is walked once.
    std::vector<int>& level = context.level;
    level.assign(entries.size(), 0);
    std::vector<std::size_t> path;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        path.clear();
        std::size_t at = i;
        while (at != kRoot && level[at] == 0) {
            level[at] = -1; // on the current path
            path.push_back(at);
            at = parentOf[at];
        }
        if (at != kRoot && level[at] < 0) {
            const std::size_t closing = path.back();
            Fail(file, entries[closing].label(),
                 "cyclic parents through \"" + (*entries[closing].source)["parent"].get<std::string>() +
                     "\"");
        }
        int next = at == kRoot ? 1 : level[at] + 1;
        for (auto p = path.rbegin(); p != path.rend(); ++p) {
            if (next > Transform::MAX_HIERARCHY_DEPTH) TooDeep(file, entries[*p].label(), next);
            level[*p] = next++;
        }
    }

    // Objects and components, so references can point anywhere in the file.
    std::vector<std::size_t> copies; // the entries that are prefab instances
    bool laidOut = false;            // whether an object's transform has a layout of its own
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& o = list[i];
        Entry& entry = entries[i];
        for (const auto& [key, _] : o.items()) {
            if (!kObjectKeys.count(key)) Fail(file, entry.label(), "unknown key \"" + key + "\"");
        }
        std::string name = o.contains("id") ? o["id"].get<std::string>() : "GameObject";
        if (o.contains("name")) {
            if (!o["name"].is_string()) Fail(file, entry.label(), "\"name\" must be a string");
            name = o["name"].get<std::string>();
        }
        const json& components = o.contains("components") ? o["components"] : NoComponents();
        const TypeInfo* transformType = CheckComponentTypes(components, file, entry);

        GameObject* go = nullptr;
        if (o.contains("prefab")) {
            // An instance of a prefab file: a copy of it, with this entry's values on top.
            if (!o["prefab"].is_string()) Fail(file, entry.label(), "\"prefab\" must be a path");
            GameObject* prefab = nullptr;
            try {
                prefab = AssetDatabase::LoadPrefab(o["prefab"].get<std::string>());
            } catch (const AssetError& e) {
                Fail(file, entry.label() + ", \"prefab\"", e.what());
            }
            if (transformType != &TypeRegistry::Get<Transform>() &&
                transformType != prefab->transform().type())
                Fail(file, entry.label(), "a prefab instance keeps its prefab's kind of Transform");
            go = HierarchyCloner::Clone(*prefab, staging);
            copies.push_back(i);
            laidOut = true;
            if (o.contains("name")) go->SetName(name);
            entry.object = go;
            if (o.contains("overrides"))
                BuildOverrides(o, entry, *prefab, o["prefab"].get<std::string>(), file, overrideEntries,
                               context.components);
        } else {
            if (o.contains("overrides"))
                Fail(file, entry.label(), "\"overrides\" belong to prefab instances");
            go = GameObject::Create(name, *transformType, &staging);
            laidOut = laidOut || transformType != &TypeRegistry::Get<Transform>();
        }
        entry.object = go;
        ReadObjectValues(o, *go, file, entry);
        AttachComponents(components, o.contains("prefab"), entry, context.components);
    }
    // Settings of prefab instances' other objects are read after their instances' own.
    for (Entry& entry : overrideEntries)
        entries.push_back(std::move(entry));

    // Parents, now that the objects exist (the overrides' entries, after the file's own, have none).
    // An object made here has no children yet, so its level was checked with the parents; only a
    // prefab copy brings levels of its own along.
    for (const std::size_t i : copies) {
        const int deepest = level[i] - 1 + HierarchyBuilder::Height(entries[i].object->transform());
        if (deepest > Transform::MAX_HIERARCHY_DEPTH) TooDeep(file, entries[i].label(), deepest);
    }
    // Objects with others below them: the only roots whose hierarchy's active state needs working
    // out (a lone object's follows its own switch already). Most objects of a large file are
    // lone roots or leaves, and a walk over all of them is a walk over memory far larger than
    // the caches.
    std::vector<char>& above = context.above;
    above.assign(list.size(), 0);
    for (const std::size_t i : copies)
        above[i] = 1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (parentOf[i] == kRoot) continue;
        HierarchyBuilder::Link(entries[i].object->transform(), entries[parentOf[i]].object->transform());
        above[parentOf[i]] = 1;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (parentOf[i] == kRoot && above[i]) HierarchyBuilder::RefreshActive(*entries[i].object);
    }

    if (context.marks) StartupMarks::Mark("scene objects made");
    // Settings.
    std::vector<TemplateUse> templates;
    for (Entry& entry : entries) {
        // One per entry of "components": none, and the document need not be read again.
        if (entry.firstComponent == Entry::kNoComponents) continue;
        const json& o = *entry.source;
        std::size_t index = 0;
        for (const json& comp : o["components"]) {
            const std::string typeName = comp["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            Component* component = context.components[entry.firstComponent + index++];
            const std::string where = entry.label() + ", component \"" + typeName + "\"";
            for (const auto& [key, value] : comp.items()) {
                if (key == "type") continue;
                if (key == "enabled") {
                    auto* behaviour = dynamic_cast<Behaviour*>(component);
                    if (!behaviour) Fail(file, where, "\"enabled\" applies to behaviours only");
                    if (!value.is_boolean())
                        Fail(file, where + ", field \"enabled\"", "expected true or false");
                    behaviour->SetEnabled(value.get<bool>());
                    continue;
                }
                const FieldInfo* field = type->FindField(key);
                if (!field) Fail(file, where, "unknown field \"" + key + "\"");
                try {
                    field->ReadChecked(component, value, context);
                } catch (const FieldError& e) {
                    Fail(file, where + ", field \"" + key + e.path() + "\"", e.what());
                }
                if (field->isTemplate && value.is_object() && value.contains("ref"))
                    templates.push_back({component->gameObject(),
                                         *context.FindObject(value["ref"].get_ref<const std::string&>()),
                                         where + ", field \"" + key + "\""});
            }
        }
    }
    RefuseEndlessCopies(file, templates);

    // UI rectangles place themselves from their parents' sizes, known only now. Plain transforms
    // have no layout: a file made only of them, prefab copies aside, has nothing to place.
    if (laidOut) {
        for (Entry& entry : entries) {
            if (!entry.object->transform().parent()) entry.object->transform().RefreshLayout();
        }
    }

    // Values that are each finite can still overflow once composed down a chain of parents
    // (3e38 + 3e38): every object's world placement must stay finite. Each is composed once
    // from its parent's, so this stays linear in the objects however deep the chain.
    {
        // Only a transform with children is ever looked up again, as a parent: most are leaves
        // and never enter the table.
        TransformTable known(0);
        std::vector<Matrix4x4> world;
        const auto worldOf = [&](const Transform* t) {
            const TransformTable::Slot* slot = t && t->childCount() > 0 ? known.Find(t) : nullptr;
            return slot ? &world[slot->world] : nullptr;
        };
        std::vector<const Transform*> chain;
        for (const Entry& entry : entries) {
            chain.clear();
            for (const Transform* t = &entry.object->transform(); t && !worldOf(t); t = t->parent())
                chain.push_back(t);
            // From the top down, so that the message names the first object that overflows.
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                const Transform* t = *it;
                const Matrix4x4 local =
                    Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
                const Matrix4x4* parentWorld = worldOf(t->parent());
                const Matrix4x4 m = parentWorld ? *parentWorld * local : local;
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                        if (!std::isfinite(m(r, c))) {
                            // The first entry naming it, else the one whose chain reaches it.
                            const auto owner =
                                std::find_if(entries.begin(), entries.end(),
                                             [&](const Entry& e) { return &e.object->transform() == t; });
                            Fail(file, owner != entries.end() ? owner->label() : entry.label(),
                                 "its world position, rotation or scale overflows (through its parents)");
                        }
                if (t->childCount() == 0) continue;
                known.At(t).world = world.size();
                world.push_back(m);
            }
        }
    }
}

// Frees a parsed document. The parser made millions of small blocks for a large file; glibc keeps
// small freed blocks in fast lists, unmerged, until a larger request merges every one of them at
// once: for a document of a million objects, a walk over hundreds of megabytes that have long
// left the caches, which made the load cost more per object the larger the file. Freed with the
// fast lists off, each block is merged as it is freed, while its neighbours are still in the cache.
void FreeDocument(json& doc) {
#ifdef __GLIBC__
    mallopt(M_MXFAST, 0);
#endif
    // The library frees a list by moving its items onto a stack of its own first, which for a
    // million objects is 16 MB mapped fresh at each load. Object by object, each one's stack is
    // a few items.
    if (const auto list = doc.find("objects"); list != doc.end() && list->is_array()) {
        for (json& object : *list)
            object = nullptr;
        list->get_ref<json::array_t&>().clear();
    }
    doc = nullptr;
#ifdef __GLIBC__
    // glibc's default.
    mallopt(M_MXFAST, 64 * sizeof(std::size_t) / 4);
#endif
}

// A load's lists, taken from those the last load left and given back for the next one. A file of a
// million objects needs some 90 MB of them; freed after each load, glibc hands them back to the
// system, and the next load pays a page fault for every 4 KB of them again. A load that starts
// while another runs (a prefab the scene names) gets lists of its own, and the larger of the two
// sets is kept.
class PooledContext {
public:
    PooledContext() : _context(Spare() ? std::move(Spare()) : std::make_unique<FileContext>()) {
        _context->Reset();
    }
    ~PooledContext() {
        _context->Reset();
        std::unique_ptr<FileContext>& spare = Spare();
        if (!spare || spare->capacity() < _context->capacity()) spare = std::move(_context);
    }
    PooledContext(const PooledContext&) = delete;
    PooledContext& operator=(const PooledContext&) = delete;
    FileContext& operator*() const { return *_context; }
    FileContext* operator->() const { return _context.get(); }

private:
    static std::unique_ptr<FileContext>& Spare() {
        thread_local std::unique_ptr<FileContext> spare;
        return spare;
    }
    std::unique_ptr<FileContext> _context;
};

} // namespace

std::unique_ptr<Scene> SceneLoader::BuildScene(std::string_view text, const std::string& label,
                                               std::string name, int buildIndex) {
    json doc = Parse(text, label);
    StartupMarks::Mark("scene parsed");
    auto scene = std::make_unique<Scene>(std::move(name), label, buildIndex);
    PooledContext context;
    context->marks = true;
    BuildObjects(doc, label, *scene, *context);
    StartupMarks::Mark("scene settings read");
    FreeDocument(doc);
    return scene;
}

GameObject* SceneLoader::BuildPrefab(std::string_view text, const std::string& label, Scene& container,
                                     std::unordered_map<std::string, GameObject*>* ids) {
    const json doc = Parse(text, label);
    Scene staging("prefab", label);
    PooledContext context;
    BuildObjects(doc, label, staging, *context);
    const std::vector<Entry>& entries = context->entries;
    GameObject* root = nullptr;
    for (const Entry& entry : entries) {
        if (entry.object->transform().parent()) continue;
        if (root)
            Fail(label, "",
                 "a prefab has exactly one root object; found \"" + root->name() + "\" and \"" +
                     entry.object->name() + "\"");
        root = entry.object;
    }
    if (!root) Fail(label, "", "a prefab needs one root object");
    container.TakeHierarchy(*root);
    if (ids) {
        ids->clear();
        for (const auto& [id, index] : context->ids.items())
            ids->emplace(std::string(id), entries[index].object);
    }
    return root;
}

} // namespace Engine
