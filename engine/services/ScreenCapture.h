#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// Screenshots as PNG files. A capture asked for during a frame shows that frame: the backend
// that draws writes it at the end of the frame, after rendering. A file holds the frame as drawn,
// RGBA (opaque, since the renderer keeps the framebuffer's alpha at 1), rows top down; a missing
// parent folder is made. Failures go to the log; nothing throws. Backends that draw nothing
// leave requests pending.
class ScreenCapture {
public:
    static void CaptureScreenshot(std::string path);
    static bool hasPending();
    static std::size_t pendingCount();

    // Backend side: writes every pending capture from the frame's pixels (RGBA, rows from the
    // bottom up, as OpenGL reads them) and forgets the requests. Returns how many were written.
    static int WritePending(int width, int height, const std::uint8_t* rgbaBottomUp);
    // Forgets the pending captures without writing them, with one warning naming each path.
    static void DiscardPending(std::string_view reason);

    // Writes one PNG now; false, after logging why, when it cannot.
    static bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgbaBottomUp);
};

} // namespace Engine
