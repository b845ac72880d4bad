// Particles lent by a pool and handed back: after the first burst, nothing is allocated again.
#include "docs/library/examples/Expect.h"
#include "lib/pools/ObjectPool.h"

#include <cstdio>
#include <memory>
#include <vector>

using Brindle::Pools::ObjectPool;

// guide:begin
struct Spark {
    float life = 0.0f;
};

int main() {
    // unique_ptr hands the items to the pool, which frees them when it goes; `false`: no warnings
    // in the log when an item is handed back twice or was never lent.
    ObjectPool<Spark> sparks([] { return std::make_unique<Spark>(); }, false);
    sparks.OnPooled().Subscribe([](Spark* s) { s->life = 0.5f; }); // reset on every loan

    std::vector<Spark*> burst;
    for (int i = 0; i < 8; ++i)
        burst.push_back(sparks.Get());
    sparks.Return(burst);        // any range of items; each raises OnReturned
    Spark* again = sparks.Get(); // the first one handed back: first in, first out
                                 // guide:end
    std::printf("lent %zu, waiting %zu; the next loan reuses the first spark: %d\n", sparks.Pooled().size(),
                sparks.Returned().size(), again == burst.front());
    Expect(again == burst.front(), "the earliest returned item to be lent first");
    Expect(sparks.Pooled().size() == 1 && sparks.Returned().size() == 7, "one spark lent and seven waiting");
    Expect(again->life == 0.5f, "OnPooled to run on every loan");
}
