#pragma once

#include "engine/services/NamedBinaryArchive.h"

#include <cereal/types/string.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

// The bytes of one saved object: "WRSV", a format version, the name of the saved type, then the
// object as the field "value" in the named binary archive, and nothing after it. Reading checks
// each of these and that the type name is the one expected, so a file of another type or a
// damaged one is refused as a whole (BinaryObjectFile::Error) and the caller's object is left as
// it was.
class BinaryObjectFile {
public:
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    static constexpr std::uint32_t VERSION = 1;

    template <typename T>
    static std::string Write(const std::string& typeName, const T& value) {
        std::string bytes = "WRSV";
        {
            NamedBinaryOutputArchive archive(bytes);
            archive(cereal::make_nvp("version", VERSION), cereal::make_nvp("type", typeName),
                    cereal::make_nvp("value", value));
        }
        return bytes;
    }

    template <typename T>
    static void Read(std::string_view bytes, const std::string& typeName, T& out) {
        if (bytes.substr(0, 4) != "WRSV") throw Error("not a saved object (no WRSV mark at its start)");
        T value{};
        try {
            NamedBinaryInputArchive archive(bytes.data() + 4, bytes.size() - 4);
            std::uint32_t version = 0;
            std::string type;
            archive(cereal::make_nvp("version", version));
            if (version != VERSION)
                throw Error("format version " + std::to_string(version) + " is not known");
            archive(cereal::make_nvp("type", type));
            if (type != typeName) throw Error("it holds a " + type + ", not a " + typeName);
            archive(cereal::make_nvp("value", value));
            if (archive.remaining() != 0)
                throw Error(std::to_string(archive.remaining()) + " bytes follow the saved object");
        } catch (const Error&) {
            throw;
        } catch (const std::exception& e) {
            throw Error(std::string("damaged data: ") + e.what());
        }
        out = std::move(value);
    }
};

} // namespace Engine
