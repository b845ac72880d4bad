#include "engine/services/BackgroundWriter.h"

#include "engine/services/AtomicFile.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

namespace Engine {

namespace {

struct Job {
    BackgroundWriter::Kind kind = BackgroundWriter::Kind::Replace;
    std::string path, bytes, error;
    BackgroundWriter::Update update = nullptr;
    std::size_t maxBytes = 0;
    std::string current; // what an updated file held before, with room kept between writes
};

constexpr std::size_t SLOTS = 8;

// Jobs run in the order asked: [collected, finished) wait for Collect, [finished, asked) for the
// thread. The asking thread writes a slot only before it is counted in `asked`, the writer only
// while it is in [finished, asked), so the slots themselves need no lock.
struct WriterState {
    std::mutex lock;
    std::condition_variable work, progress;
    std::array<Job, SLOTS> jobs;
    std::uint64_t asked = 0, collected = 0;
    // Changed under the lock by the writer; read without it by Collect, which runs every frame
    // and most often finds nothing new.
    std::atomic<std::uint64_t> finished{0};
    BackgroundWriter::Done done = nullptr;
    std::thread thread;
    bool started = false, threaded = false, stopping = false;

    ~WriterState() {
        if (!threaded) return;
        {
            std::lock_guard<std::mutex> hold(lock);
            stopping = true;
        }
        work.notify_one();
        thread.join(); // the thread finishes what was asked first
    }
};

WriterState& State() {
    static WriterState state;
    return state;
}

void Run(Job& job) {
    job.error.clear();
    if (job.update) {
        // A file that is missing, refused or unreadable counts as empty: the update starts over.
        if (!AtomicFile::Read(job.path, job.maxBytes, job.current, job.error)) job.current.clear();
        job.error.clear();
        job.update(job.current, job.bytes);
    }
    const bool ok = job.kind == BackgroundWriter::Kind::Replace
                        ? AtomicFile::Replace(job.path, job.bytes, job.error)
                        : AtomicFile::Append(job.path, job.bytes, job.error);
    if (!ok && job.error.empty()) job.error = "failed";
}

// The writer looks for work every POLL without being told: waking a sleeping thread costs the
// waker tens of microseconds of its own time (measured 28 us on these machines), more than a
// frame that saves can give. A save waits at most that long to start; Wait wakes it at once.
constexpr std::chrono::milliseconds POLL{50};

void WriterLoop(WriterState& s) {
    std::unique_lock<std::mutex> hold(s.lock);
    for (;;) {
        s.work.wait_for(hold, POLL, [&] { return s.finished < s.asked || s.stopping; });
        if (s.finished == s.asked) {
            if (s.stopping) return;
            continue;
        }
        Job& job = s.jobs[s.finished % SLOTS];
        hold.unlock();
        Run(job);
        hold.lock();
        ++s.finished;
        s.progress.notify_all();
    }
}

// Tells of the oldest finished job and frees its slot; the lock is held on entry and on return.
void TellOldest(WriterState& s, std::unique_lock<std::mutex>& hold) {
    Job& job = s.jobs[s.collected % SLOTS];
    const BackgroundWriter::Done done = s.done;
    // Told without the lock, so that the handler may ask for writes of its own.
    hold.unlock();
    if (done) done(job.kind, job.path, job.error);
    hold.lock();
    ++s.collected;
}

} // namespace

void BackgroundWriter::SetDone(Done done) {
    WriterState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    s.done = done;
}

bool BackgroundWriter::Start(std::size_t pathBytes, std::size_t bytes) {
    WriterState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    // Slots in use are the writer's; those free get room, the rest get it when the next write
    // of that size finds them short.
    for (std::uint64_t i = s.asked; i < s.collected + SLOTS; ++i) {
        Job& job = s.jobs[i % SLOTS];
        job.path.reserve(pathBytes);
        job.bytes.reserve(bytes);
        job.error.reserve(128);
        job.current.reserve(bytes);
    }
    if (!s.started) {
        s.started = true;
        try {
            s.thread = std::thread(WriterLoop, std::ref(s));
            s.threaded = true;
        } catch (const std::system_error&) {
            s.threaded = false;
        }
    }
    return s.threaded;
}

void BackgroundWriter::Write(Kind kind, std::string_view path, std::string_view bytes) {
    WriteJob(kind, path, bytes, nullptr, 0);
}

void BackgroundWriter::WriteUpdated(std::string_view path, std::string_view bytes, Update update,
                                    std::size_t maxBytes) {
    WriteJob(Kind::Replace, path, bytes, update, maxBytes);
}

void BackgroundWriter::WriteJob(Kind kind, std::string_view path, std::string_view bytes, Update update,
                                std::size_t maxBytes) {
    WriterState& s = State();
    if (!s.started) Start();
    std::unique_lock<std::mutex> hold(s.lock);
    while (s.asked - s.collected == SLOTS) {
        s.work.notify_one(); // the caller waits anyway: no reason to let the writer sleep on
        s.progress.wait(hold, [&] { return s.finished > s.collected; });
        TellOldest(s, hold);
    }
    Job& job = s.jobs[s.asked % SLOTS];
    job.kind = kind;
    job.update = update;
    job.maxBytes = maxBytes;
    job.path.assign(path);
    job.bytes.assign(bytes);
    if (!s.threaded) {
        hold.unlock();
        Run(job);
        hold.lock();
        ++s.asked;
        ++s.finished;
        while (s.collected < s.finished)
            TellOldest(s, hold);
        return;
    }
    ++s.asked; // found by the writer's next look
}

void BackgroundWriter::Wait() {
    WriterState& s = State();
    s.work.notify_one();
    std::unique_lock<std::mutex> hold(s.lock);
    s.progress.wait(hold, [&] { return s.finished == s.asked; });
}

void BackgroundWriter::Collect() {
    WriterState& s = State();
    if (s.collected == s.finished.load(std::memory_order_acquire)) return;
    std::unique_lock<std::mutex> hold(s.lock);
    while (s.collected < s.finished)
        TellOldest(s, hold);
}

std::size_t BackgroundWriter::Pending() {
    WriterState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    return static_cast<std::size_t>(s.asked - s.finished);
}

} // namespace Engine
