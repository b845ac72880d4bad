#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine {

// Counts calls of the global allocation functions in programs that link engine_alloc_counter
// (tests and benchmarks). Read the counts around the code under test:
//
//   AllocationCounter::Scope scope;
//   app.Frame(dt);
//   EXPECT_EQ(scope.Allocations(), 0u);
class AllocationCounter {
public:
    static std::uint64_t Allocations();
    static std::uint64_t Bytes();

    class Scope {
    public:
        Scope() : _allocations(AllocationCounter::Allocations()), _bytes(AllocationCounter::Bytes()) {}
        std::uint64_t Allocations() const { return AllocationCounter::Allocations() - _allocations; }
        std::uint64_t Bytes() const { return AllocationCounter::Bytes() - _bytes; }

    private:
        std::uint64_t _allocations;
        std::uint64_t _bytes;
    };
};

} // namespace Engine
