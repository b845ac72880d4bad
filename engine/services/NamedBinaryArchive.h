#pragma once

// A binary cereal archive that keeps the names of named fields (CEREAL_NVP, cereal::make_nvp)
// beside their values, little-endian whatever the machine, and reads back only what it wrote:
// a field whose name differs, a count larger than the bytes left, a bool that is neither 0 nor 1
// or a read past the end throws cereal::Exception, so a damaged or foreign file is refused
// instead of filling an object with nonsense or asking for gigabytes.
//
// Two more limits keep a small hostile file from costing more than a real save would: values
// nest at most MAX_DEPTH deep (a recursive type read from a deep file would otherwise use up the
// stack), and the elements the sequence containers make room for and the maps' nodes, counted at
// their size in memory, stay within a budget of MEMORY_PER_BYTE times the input plus MEMORY_FLOOR (a count of
// a thousand 1 KB structs fits in a few bytes of file).
//
// Polymorphic types: include this header before <cereal/types/polymorphic.hpp> and before
// CEREAL_REGISTER_TYPE, as with cereal's own archives.

#include <cereal/cereal.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class NamedBinaryOutputArchive
    : public cereal::OutputArchive<NamedBinaryOutputArchive, cereal::AllowEmptyClassElision> {
public:
    explicit NamedBinaryOutputArchive(std::string& out)
        : cereal::OutputArchive<NamedBinaryOutputArchive, cereal::AllowEmptyClassElision>(this), _out(out) {}

    void saveBinary(const void* data, std::size_t size) { _out.append(static_cast<const char*>(data), size); }
    template <typename U>
    void saveUnsigned(U value) {
        for (std::size_t i = 0; i < sizeof(U); ++i)
            _out.push_back(static_cast<char>(static_cast<unsigned char>(value >> (8 * i))));
    }
    void saveName(std::string_view name) {
        saveUnsigned(static_cast<std::uint64_t>(name.size()));
        saveBinary(name.data(), name.size());
    }

private:
    std::string& _out;
};

class NamedBinaryInputArchive
    : public cereal::InputArchive<NamedBinaryInputArchive, cereal::AllowEmptyClassElision> {
public:
    // Values inside values (a field, an element, a pointee each count as one level): far more than
    // any save holds, far less than what the stack can take.
    static constexpr std::size_t MAX_DEPTH = 256;
    static constexpr std::size_t MEMORY_PER_BYTE = 8;
    static constexpr std::size_t MEMORY_FLOOR = 64u << 10;

    NamedBinaryInputArchive(const char* data, std::size_t size)
        : cereal::InputArchive<NamedBinaryInputArchive, cereal::AllowEmptyClassElision>(this), _data(data),
          _size(size), _budget(size * MEMORY_PER_BYTE + MEMORY_FLOOR) {}

    std::size_t remaining() const { return _size - _position; }

    void loadBinary(void* data, std::size_t size) {
        if (size > remaining())
            throw cereal::Exception("the data ends " + std::to_string(size - remaining()) +
                                    " bytes too early");
        if (size) std::memcpy(data, _data + _position, size);
        _position += size;
    }
    template <typename U>
    U loadUnsigned() {
        unsigned char bytes[sizeof(U)];
        loadBinary(bytes, sizeof(U));
        U value = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i)
            value = static_cast<U>(value | (static_cast<U>(bytes[i]) << (8 * i)));
        return value;
    }
    // A count of elements still to read: each takes at least one byte, so more than are left is
    // a damaged file.
    std::uint64_t loadCount() {
        const auto count = loadUnsigned<std::uint64_t>();
        if (count > remaining())
            throw cereal::Exception("a count of " + std::to_string(count) + " is larger than the data left");
        return count;
    }
    // Before a container makes room for `count` elements, each stored in at least `storedBytes`
    // bytes and taking `memoryBytes` in memory.
    void reserveElements(std::uint64_t count, std::size_t storedBytes, std::size_t memoryBytes) {
        if (storedBytes > 1 && count > remaining() / storedBytes)
            throw cereal::Exception("a count of " + std::to_string(count) + " elements of " +
                                    std::to_string(storedBytes) + " bytes is larger than the data left");
        if (memoryBytes && count > _budget / memoryBytes)
            throw cereal::Exception("a count of " + std::to_string(count) + " elements of " +
                                    std::to_string(memoryBytes) +
                                    " bytes in memory is past the memory allowed for this file");
        _budget -= static_cast<std::size_t>(count) * memoryBytes;
    }
    void enter() {
        if (++_depth > MAX_DEPTH)
            throw cereal::Exception("values nest deeper than " + std::to_string(MAX_DEPTH) + " levels");
    }
    void leave() { --_depth; }
    void expectName(const char* expected) {
        const std::uint64_t size = loadCount();
        std::string found(static_cast<std::size_t>(size), '\0');
        loadBinary(found.data(), found.size());
        if (found != expected)
            throw cereal::Exception("expected the field \"" + std::string(expected) + "\", found \"" + found +
                                    "\"");
    }

private:
    const char* _data;
    std::size_t _size;
    std::size_t _position = 0;
    std::size_t _budget;
    std::size_t _depth = 0;
};

// Every value read passes here before and after it (cereal's hooks), so the depth is known.
template <class T>
inline void prologue(NamedBinaryInputArchive& ar, const T&) {
    ar.enter();
}
// A map's element is read into a node of its own: its memory counts against the budget first.
template <class K, class V>
inline void prologue(NamedBinaryInputArchive& ar, const cereal::MapItem<K, V>&) {
    ar.enter();
    ar.reserveElements(1, 1, sizeof(std::decay_t<K>) + sizeof(std::decay_t<V>) + 4 * sizeof(void*));
}
template <class T>
inline void epilogue(NamedBinaryInputArchive& ar, const T&) {
    ar.leave();
}

// Numbers and bools, little-endian; floating-point values by their bit patterns.
template <class T>
inline std::enable_if_t<std::is_arithmetic_v<T>> CEREAL_SAVE_FUNCTION_NAME(NamedBinaryOutputArchive& ar,
                                                                           const T& t) {
    if constexpr (std::is_same_v<T, bool>) {
        ar.saveUnsigned(static_cast<std::uint8_t>(t ? 1 : 0));
    } else if constexpr (std::is_floating_point_v<T>) {
        using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
        static_assert(sizeof(T) == sizeof(Bits), "float and double only");
        Bits bits;
        std::memcpy(&bits, &t, sizeof bits);
        ar.saveUnsigned(bits);
    } else {
        ar.saveUnsigned(static_cast<std::make_unsigned_t<T>>(t));
    }
}

template <class T>
inline std::enable_if_t<std::is_arithmetic_v<T>> CEREAL_LOAD_FUNCTION_NAME(NamedBinaryInputArchive& ar,
                                                                           T& t) {
    if constexpr (std::is_same_v<T, bool>) {
        const auto byte = ar.loadUnsigned<std::uint8_t>();
        if (byte > 1) throw cereal::Exception("a bool holds " + std::to_string(byte));
        t = byte == 1;
    } else if constexpr (std::is_floating_point_v<T>) {
        using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
        const Bits bits = ar.loadUnsigned<Bits>();
        std::memcpy(&t, &bits, sizeof t);
    } else {
        t = static_cast<T>(ar.loadUnsigned<std::make_unsigned_t<T>>());
    }
}

template <class T>
inline void CEREAL_SAVE_FUNCTION_NAME(NamedBinaryOutputArchive& ar, const cereal::NameValuePair<T>& t) {
    ar.saveName(t.name);
    ar(t.value);
}
template <class T>
inline void CEREAL_LOAD_FUNCTION_NAME(NamedBinaryInputArchive& ar, cereal::NameValuePair<T>& t) {
    ar.expectName(t.name);
    ar(t.value);
}

template <class T>
inline void CEREAL_SAVE_FUNCTION_NAME(NamedBinaryOutputArchive& ar, const cereal::SizeTag<T>& t) {
    ar.saveUnsigned(static_cast<std::uint64_t>(t.size));
}
template <class T>
inline void CEREAL_LOAD_FUNCTION_NAME(NamedBinaryInputArchive& ar, cereal::SizeTag<T>& t) {
    t.size = static_cast<std::remove_reference_t<T>>(ar.loadCount());
}

template <class T>
inline void CEREAL_SAVE_FUNCTION_NAME(NamedBinaryOutputArchive& ar, const cereal::BinaryData<T>& bd) {
    ar.saveBinary(bd.data, static_cast<std::size_t>(bd.size));
}
template <class T>
inline void CEREAL_LOAD_FUNCTION_NAME(NamedBinaryInputArchive& ar, cereal::BinaryData<T>& bd) {
    ar.loadBinary(bd.data, static_cast<std::size_t>(bd.size));
}

// The sequence containers that make room for all their elements before reading them, in cereal's
// own layout (a count, then the elements, or their bytes for numbers), with the count checked
// against the element's size first.
namespace detail {
template <class T>
constexpr std::size_t StoredBytes() {
    if constexpr (std::is_arithmetic_v<T>) return sizeof(T);
    return 1;
}
template <class Container>
void LoadElements(NamedBinaryInputArchive& ar, Container& container) {
    using T = typename Container::value_type;
    cereal::size_type count = 0;
    ar(cereal::make_size_tag(count));
    ar.reserveElements(count, StoredBytes<T>(), sizeof(T));
    container.resize(static_cast<std::size_t>(count));
    for (auto&& element : container)
        ar(element);
}
} // namespace detail

template <class T, class A>
inline void CEREAL_LOAD_FUNCTION_NAME(NamedBinaryInputArchive& ar, std::vector<T, A>& vector) {
    if constexpr (std::is_arithmetic_v<T>) {
        cereal::size_type count = 0;
        ar(cereal::make_size_tag(count));
        ar.reserveElements(count, sizeof(T), sizeof(T));
        vector.resize(static_cast<std::size_t>(count));
        ar(cereal::binary_data(vector.data(), static_cast<std::size_t>(count) * sizeof(T)));
    } else {
        detail::LoadElements(ar, vector);
    }
}
template <class A>
inline void CEREAL_LOAD_FUNCTION_NAME(NamedBinaryInputArchive& ar, std::vector<bool, A>& vector) {
    cereal::size_type count = 0;
    ar(cereal::make_size_tag(count));
    ar.reserveElements(count, 1, 1);
    vector.resize(static_cast<std::size_t>(count));
    for (auto&& element : vector) {
        bool b = false;
        ar(b);
        element = b;
    }
}
template <class T, class A>
inline void CEREAL_LOAD_FUNCTION_NAME(NamedBinaryInputArchive& ar, std::deque<T, A>& deque) {
    detail::LoadElements(ar, deque);
}
template <class T, class A>
inline void CEREAL_LOAD_FUNCTION_NAME(NamedBinaryInputArchive& ar, std::list<T, A>& list) {
    detail::LoadElements(ar, list);
}

} // namespace Engine

CEREAL_REGISTER_ARCHIVE(Engine::NamedBinaryOutputArchive)
CEREAL_REGISTER_ARCHIVE(Engine::NamedBinaryInputArchive)
CEREAL_SETUP_ARCHIVE_TRAITS(Engine::NamedBinaryInputArchive, Engine::NamedBinaryOutputArchive)
