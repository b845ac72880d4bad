// Pools in steady state: the pool has grown to the most items lent at once, the copies have
// started, and items cycle between lent and waiting. A ComponentPool switches each item's scene
// object on and off (OnEnable / OnDisable) as it goes; the ObjectPool line is the bare bookkeeping.
#include "lib/pools/ComponentPool.h"
#include "lib/pools/ObjectPool.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

class BenchStair : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<BenchStair>& fields) { fields.Name("BenchStair"); }
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

namespace {

using Brindle::Pools::ComponentPool;
using Brindle::Pools::ObjectPool;

void Report(benchmark::State& state, const Engine::AllocationCounter::Scope& allocations,
            double opsPerIteration) {
    const double ops = static_cast<double>(state.iterations()) * opsPerIteration;
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(allocations.Allocations()) / ops);
    state.counters["ns/op"] =
        benchmark::Counter(ops, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A pool with the game's settings, grown to `lent` copies that have started, all waiting.
struct Stage {
    explicit Stage(int lent) {
        auto* go = Engine::GameObject::Create("Stair");
        prefab = go->AddComponent<BenchStair>();
        pool = std::make_unique<ComponentPool<BenchStair>>(prefab, true, true, false);
        for (int i = 0; i < lent; ++i)
            items.push_back(pool->Get());
        h.Step();
        pool->ReturnAllPooled();
    }
    Engine::Harness h;
    BenchStair* prefab = nullptr;
    std::unique_ptr<ComponentPool<BenchStair>> pool;
    std::vector<BenchStair*> items;
};

// One Get and one Return per iteration.
void BM_ComponentPoolGetReturn(benchmark::State& state) {
    Stage stage(16);
    auto& pool = *stage.pool;
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state) {
        BenchStair* item = pool.Get();
        pool.Return(item);
        benchmark::DoNotOptimize(item);
    }
    Report(state, allocations, 2.0);
}
BENCHMARK(BM_ComponentPoolGetReturn);

// A staircase's pattern: lend a batch, hand it all back with ReturnAllPooled. Per item lent or returned.
void BM_ComponentPoolBatch(benchmark::State& state) {
    const auto batch = static_cast<int>(state.range(0));
    Stage stage(batch);
    auto& pool = *stage.pool;
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            benchmark::DoNotOptimize(pool.Get());
        pool.ReturnAllPooled();
    }
    Report(state, allocations, 2.0 * batch);
}
BENCHMARK(BM_ComponentPoolBatch)->Arg(16)->Arg(64);

struct Plain {
    int value = 0;
};

void BM_ObjectPoolGetReturn(benchmark::State& state) {
    ObjectPool<Plain> pool([] { return std::make_unique<Plain>(); }, false);
    pool.Return(pool.Get());
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state) {
        Plain* item = pool.Get();
        pool.Return(item);
        benchmark::DoNotOptimize(item);
    }
    Report(state, allocations, 2.0);
}
BENCHMARK(BM_ObjectPoolGetReturn);

} // namespace

BENCHMARK_MAIN();
