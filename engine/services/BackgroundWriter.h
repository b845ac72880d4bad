#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// Whole-file writes and appends done by one writer thread, so that a frame which saves does not
// wait for the disk: an fsync costs from a tenth of a millisecond to many, far more than a frame
// has to spare. The writes go through AtomicFile, one at a time in the order they were asked for,
// so a later write of a file always wins and appends keep their order.
//
// The caller's thread hands over a copy of the bytes into one of a few slots made when the writer
// starts; a write of a size seen before allocates nothing and makes no system call: the writer
// finds it within 50 ms. Nothing is reported as done before it
// is: results come back on the caller's thread through Collect, and Wait blocks until every write
// asked for has reached the disk or failed. A program that ends waits for its writes.
//
// Where no thread can be started (a build without threads), each write is done at once by the
// caller, with the same results collected the same way.
class BackgroundWriter {
public:
    enum class Kind { Replace, Append };

    // What is told of each finished write, on the thread that asked for writes; `error` is empty
    // for a write that succeeded.
    using Done = void (*)(Kind kind, const std::string& path, const std::string& error);

    // Sets who is told of finished writes (nobody: results are dropped).
    static void SetDone(Done done);
    // Starts the writer thread if it is not running and makes room for writes of up to
    // `pathBytes` and `bytes`; later writes of that size allocate nothing. False when no thread can
    // be started: writes are then done by the caller, and told at once.
    static bool Start(std::size_t pathBytes = 512, std::size_t bytes = 1024);
    // Queues a write (starting the writer first if need be). When every slot is taken it waits for
    // the oldest write and tells of it first.
    static void Write(Kind kind, std::string_view path, std::string_view bytes);
    // A whole-file write whose bytes are made on the writer's thread, just before it is written,
    // from what the file holds then (read up to `maxBytes`; empty when missing or refused) and
    // the bytes given here.
    using Update = void (*)(std::string_view current, std::string& bytes);
    static void WriteUpdated(std::string_view path, std::string_view bytes, Update update,
                             std::size_t maxBytes);
    // Blocks until every queued write has finished; their results wait for Collect.
    static void Wait();
    // Tells of every finished write, in the order they were asked for, and frees their slots.
    static void Collect();
    // Writes still queued or running.
    static std::size_t Pending();

private:
    static void WriteJob(Kind kind, std::string_view path, std::string_view bytes, Update update,
                         std::size_t maxBytes);
};

} // namespace Engine
