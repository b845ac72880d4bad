/*
 * Turns JSON values into the engine's field types, and refuses a value of the wrong kind, size or
 * range with a FieldError that says what was expected and what was found. The detail functions do
 * the checking and converting, and the Codec Read functions at the end, like the templates in the
 * header, are thin callers of them. Readers of lists and objects catch a FieldError from an inner
 * value and rethrow it with their own index or key added, so nested values build up a path as the
 * error travels outward. No state is kept between calls.
 */
#include "engine/reflect/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <limits>

namespace Engine::detail {

// Worded with its article so that it fits straight after "found" in the messages. The three number
// types share one wording because the parser's split into signed, unsigned and float means nothing
// to someone editing a file.
std::string JsonKind(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "a number";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "a list";
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

std::string JsonText(const nlohmann::json& value) {
    return value.dump();
}

float ReadNumber(const nlohmann::json& value) {
    if (!value.is_number()) throw FieldError("expected a number, found " + JsonKind(value));
    const double d = value.get<double>();
    // Checked while still a double, since converting a double beyond float's range is undefined:
    // 3e38 passes, 1e39 is refused.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw FieldError("number " + value.dump() + " is out of range");
    return static_cast<float>(d);
}

// Goes by the value, not the spelling: 3.0 is accepted as 3, while 2.5 differs from its floor and
// is refused. The bounds are doubles so that one function can serve each integer width; for an
// 8-bit unsigned field they are 0 and 255, and 256 throws.
long long ReadWholeNumber(const nlohmann::json& value, double min, double max) {
    if (!value.is_number()) throw FieldError("expected a whole number, found " + JsonKind(value));
    const double d = value.get<double>();
    if (d != std::floor(d)) throw FieldError("expected a whole number, found " + value.dump());
    if (d < min || d > max) throw FieldError("number " + value.dump() + " is out of range");
    // Taken from the JSON value again, not from d, because a double holds whole numbers exactly
    // only up to 2^53: 9007199254740993 would come back as 9007199254740992.
    return value.get<long long>();
}

// `out` needs room for maxCount floats. With a shorter list the slots past its end are left
// untouched, so a caller that allows one must preset them or check the size itself. An item that
// fails leaves the earlier ones already written, which is why callers pass a local array.
void ReadFloats(const nlohmann::json& value, float* out, std::size_t minCount, std::size_t maxCount,
                const char* what) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount)
        throw FieldError(std::string("expected ") + what + ", found " +
                         (value.is_array() ? "a list of " + std::to_string(value.size()) : JsonKind(value)));
    for (std::size_t i = 0; i < value.size(); ++i) {
        try {
            out[i] = ReadNumber(value[i]);
        } catch (const FieldError& e) {
            throw e.Within("[" + std::to_string(i) + "]");
        }
    }
}

bool IsNull(const nlohmann::json& value) {
    return value.is_null();
}

std::size_t ReadListSize(const nlohmann::json& value) {
    if (!value.is_array()) throw FieldError("expected a list, found " + JsonKind(value));
    return value.size();
}

// No bounds check: an index at or past the list's length is undefined behaviour, so take the limit
// from ReadListSize first.
const nlohmann::json& ListItem(const nlohmann::json& value, std::size_t index) {
    return value[index];
}

// The slots must already hold constructed objects of the type `readItem` expects, since it assigns
// into them, and `count` must not exceed the list's length.
void ReadListItems(const nlohmann::json& value, void* slots, std::size_t count, std::size_t stride,
                   ItemReader readItem, ReadContext& context) {
    // Stepped in bytes because the item type is unknown here: with a stride of 12, item 2 is read
    // into byte 24.
    auto* slot = static_cast<unsigned char*>(slots);
    for (std::size_t i = 0; i < count; ++i, slot += stride) {
        try {
            readItem(ListItem(value, i), slot, context);
        } catch (const FieldError& e) {
            throw e.Within("[" + std::to_string(i) + "]");
        }
    }
}

void ReadNamedValues(const nlohmann::json& value, NamedValueVisitor visit, void* state) {
    if (!value.is_object()) throw FieldError("expected an object of named values, found " + JsonKind(value));
    for (const auto& [key, item] : value.items()) {
        try {
            visit(state, key, item);
        } catch (const FieldError& e) {
            throw e.Within("." + key);
        }
    }
}

EnumToken ReadEnumToken(const nlohmann::json& value, const std::string& names) {
    EnumToken token;
    if (value.is_string()) {
        token.isName = true;
        token.name = value.get<std::string>();
    } else if (value.is_number_integer()) {
        token.number = value.get<long long>();
    } else {
        throw FieldError("expected one of " + names + ", found " + JsonKind(value));
    }
    return token;
}

// With a table of Once = 0 and Loop = 1, both "Loop" and 1 return 1, while "loop" and 2 throw, as
// names must match exactly. A returned number is one the table lists, so the enumeration codec can
// cast it without a further check.
long long ReadEnumNumber(const nlohmann::json& value, const EnumNumbers& table) {
    const EnumToken token = ReadEnumToken(value, table.Names());
    for (const auto& [name, number] : table.Numbered())
        if (token.isName ? name == token.name : number == token.number) return number;
    throw FieldError((token.isName ? "unknown value " : "no value numbered ") + JsonText(value) +
                     "; expected one of " + table.Names());
}

namespace {

// "#RRGGBB" or "#RRGGBBAA" into bytes.
bool ParseHex(const std::string& text, unsigned char rgba[4]) {
    // The two lengths guarantee whole pairs of digits after the '#', so the inner loop below
    // cannot run past the end.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Opaque unless a fourth pair overwrites it.
    rgba[3] = 255;
    for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        unsigned v = 0;
        for (std::size_t j = i; j < i + 2; ++j) {
            const char c = text[j];
            // Makes room for the next digit: in "#FF8000" the second pair gives 8, then 8 * 16 + 0
            // = 128.
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= unsigned(c - 'A' + 10);
            else
                return false;
        }
        rgba[k] = static_cast<unsigned char>(v);
    }
    return true;
}

} // namespace

Color ReadColor(const nlohmann::json& value) {
    if (value.is_string()) {
        unsigned char c[4];
        if (!ParseHex(value.get<std::string>(), c))
            throw FieldError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + value.dump());
        return Color(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
    }
    // Alpha is preset to 1 for lists of three. Components are not limited to 0..1 here, unlike the
    // bytes of ReadColor32.
    float f[4] = {0, 0, 0, 1};
    ReadFloats(value, f, 3, 4, "a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
    return Color(f[0], f[1], f[2], f[3]);
}

Color32 ReadColor32(const nlohmann::json& value) {
    if (value.is_string()) {
        unsigned char c[4];
        if (!ParseHex(value.get<std::string>(), c))
            throw FieldError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + value.dump());
        return Color32(c[0], c[1], c[2], c[3]);
    }
    // The same default on the byte scale: [255, 128, 0] gives an alpha of 255.
    float f[4] = {0, 0, 0, 255};
    ReadFloats(value, f, 3, 4, "a colour [r, g, b] or [r, g, b, a] of 0..255 or \"#RRGGBB\"");
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i) {
        // Must precede the cast, which would drop a fraction and is undefined for values a byte
        // cannot hold; 127.5 and 256 are both refused.
        if (f[i] < 0 || f[i] > 255 || f[i] != std::floor(f[i]))
            throw FieldError("colour bytes are whole numbers from 0 to 255, found " + value.dump());
        bytes[i] = static_cast<unsigned char>(f[i]);
    }
    return Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// `out` must point to an object of the type that `type` describes. Fields the JSON leaves out keep
// the value they had, so Codec's Read passes a freshly made object and moves it to its target
// after the whole read succeeds.
void ReadPlainObject(const TypeInfo& type, const nlohmann::json& value, void* out, ReadContext& context) {
    if (!value.is_object())
        throw FieldError("expected an object of " + type.name + " settings, found " + JsonKind(value));
    for (const auto& [key, item] : value.items()) {
        const FieldInfo* field = type.FindField(key);
        // A misspelt name is an error, not ignored. It is thrown outside the try below, so it
        // carries its own path.
        if (!field) throw FieldError("unknown field \"" + key + "\" of " + type.name, "." + key);
        try {
            field->ReadChecked(out, item, context);
        } catch (const FieldError& e) {
            throw e.Within("." + key);
        }
    }
}

} // namespace Engine::detail

namespace Engine {

// Strict: 0, 1 and "true" are refused.
void Codec<bool>::Read(const nlohmann::json& value, bool& out, ReadContext&) {
    if (!value.is_boolean()) throw FieldError("expected true or false, found " + detail::JsonKind(value));
    out = value.get<bool>();
}

void Codec<std::string>::Read(const nlohmann::json& value, std::string& out, ReadContext&) {
    if (!value.is_string()) throw FieldError("expected a string, found " + detail::JsonKind(value));
    out = value.get<std::string>();
}

// Like the other fixed-size codecs below, reads into a local array first, so a bad component
// leaves `out` as it was.
void Codec<Vector2>::Read(const nlohmann::json& value, Vector2& out, ReadContext&) {
    float f[2];
    detail::ReadFloats(value, f, 2, 2, "[x, y]");
    out = Vector2(f[0], f[1]);
}

void Codec<Vector3>::Read(const nlohmann::json& value, Vector3& out, ReadContext&) {
    float f[3];
    detail::ReadFloats(value, f, 3, 3, "[x, y, z]");
    out = Vector3(f[0], f[1], f[2]);
}

void Codec<Vector4>::Read(const nlohmann::json& value, Vector4& out, ReadContext&) {
    float f[4];
    detail::ReadFloats(value, f, 4, 4, "[x, y, z, w]");
    out = Vector4(f[0], f[1], f[2], f[3]);
}

void Codec<Rect>::Read(const nlohmann::json& value, Rect& out, ReadContext&) {
    float f[4];
    detail::ReadFloats(value, f, 4, 4, "[x, y, width, height]");
    out = Rect(f[0], f[1], f[2], f[3]);
}

void Codec<Quaternion>::Read(const nlohmann::json& value, Quaternion& out, ReadContext&) {
    float f[4];
    detail::ReadFloats(value, f, 3, 4, "[x, y, z] in degrees or [x, y, z, w]");
    // Must return here: with three items f[3] was not filled in.
    if (value.size() == 3) {
        out = Quaternion::Euler(f[0], f[1], f[2]);
        return;
    }
    // In double: squares of large floats (3e38) overflow float and would normalise to zero.
    const double x = f[0], y = f[1], z = f[2], w = f[3];
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    // [0, 0, 0, 0] names no rotation, and dividing by its length would give NaN. Other lengths are
    // scaled to 1: [0, 0, 0, 2] becomes (0, 0, 0, 1).
    if (!(length > 1e-6)) throw FieldError("quaternion " + value.dump() + " has no length");
    out = Quaternion(static_cast<float>(x / length), static_cast<float>(y / length),
                     static_cast<float>(z / length), static_cast<float>(w / length));
}

void Codec<Color>::Read(const nlohmann::json& value, Color& out, ReadContext&) {
    out = detail::ReadColor(value);
}

void Codec<Color32>::Read(const nlohmann::json& value, Color32& out, ReadContext&) {
    out = detail::ReadColor32(value);
}

} // namespace Engine
