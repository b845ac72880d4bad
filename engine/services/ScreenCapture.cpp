/*
 * Queues screenshot paths until a frame's pixels are supplied, then turns those pixels into PNG
 * files. Requests wait in one process-wide list, which both WritePending and DiscardPending empty.
 * Each file goes through WritePng, which checks the frame, makes the folder, flips the rows,
 * encodes in memory and replaces the file; the first step that fails logs why and returns false.
 */
#include "engine/services/ScreenCapture.h"

#include "engine/core/Debug.h"
#include "engine/services/AtomicFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace Engine {

namespace {

std::vector<std::string>& Pending() {
    static std::vector<std::string> paths;
    return paths;
}

} // namespace

void ScreenCapture::CaptureScreenshot(std::string path) {
    if (path.empty()) {
        Debug::LogWarning("Screen capture: no file name given; nothing will be captured");
        return;
    }
    // Duplicates are kept: a path asked for twice is written twice and counts twice.
    Pending().push_back(std::move(path));
}

bool ScreenCapture::hasPending() {
    return !Pending().empty();
}

std::size_t ScreenCapture::pendingCount() {
    return Pending().size();
}

int ScreenCapture::WritePending(int width, int height, const std::uint8_t* rgbaBottomUp) {
    int written = 0;
    // A failed path is not tried again, because the whole list is cleared afterwards: three
    // requests with one failure return 2 and leave none pending.
    for (const std::string& path : Pending())
        if (WritePng(path, width, height, rgbaBottomUp)) ++written;
    Pending().clear();
    return written;
}

void ScreenCapture::DiscardPending(std::string_view reason) {
    for (const std::string& path : Pending())
        Debug::LogWarning("Screen capture: " + path + " not written: " + std::string(reason));
    Pending().clear();
}

bool ScreenCapture::WritePng(const std::string& path, int width, int height,
                             const std::uint8_t* rgbaBottomUp) {
    if (width <= 0 || height <= 0 || !rgbaBottomUp) {
        Debug::LogError("Screen capture: " + path + " not written: there is no frame to capture");
        return false;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // A bare file name has an empty parent, so there is no folder to make.
    if (!parent.empty() && !std::filesystem::exists(parent, ec)) {
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            Debug::LogError("Screen capture: " + path + " not written: cannot make the folder (" +
                            ec.message() + ")");
            return false;
        }
    }
    // PNG rows run top down; the framebuffer's run bottom up.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> topDown(row * static_cast<std::size_t>(height));
    // With a height of 3, output row 0 is copied from source row 2, row 1 from row 1 and row 2
    // from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(rgbaBottomUp + static_cast<std::size_t>(height - 1 - y) * row, row,
                    topDown.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    // Encoded in memory, then written whole or not at all: a full disk must not leave a
    // truncated PNG in place of the old one.
    std::string png;
    // Captures nothing, so that it converts to the plain function pointer stb takes; the string
    // reaches it through the context argument instead.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, topDown.data(), static_cast<int>(row))) {
        Debug::LogError("Screen capture: " + path + " not written: the image cannot be encoded");
        return false;
    }
    std::string error;
    if (!AtomicFile::Replace(path, png, error)) {
        Debug::LogError("Screen capture: " + path + " not written: " + error);
        return false;
    }
    Debug::Log("Screen capture: wrote " + path + " (" + std::to_string(width) + " x " +
               std::to_string(height) + ")");
    return true;
}

} // namespace Engine
