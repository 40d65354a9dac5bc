// ZelkorId as a hash key beside the bare 32-bit number it wraps (the limit): the identifier must
// cost nothing over its raw value on the live path, where every value is looked up by id.
#include "zelkorid.h"

#include <QHash>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

std::vector<uint32_t> channelIds(size_t count)
{
    std::vector<uint32_t> ids;
    ids.reserve(count);
    for (size_t i = 0; i < count; ++i)
        ids.push_back(0x01000000u | (uint32_t(i % 8) << 16) | uint32_t(100 + i / 8));
    return ids;
}

template<typename Key> void lookups(benchmark::State &state)
{
    const auto ids = channelIds(size_t(state.range(0)));
    QHash<Key, int> hash;
    hash.reserve(qsizetype(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        hash.insert(Key(ids[i]), int(i));
    for (auto _ : state) {
        long sum = 0;
        for (const uint32_t id : ids)
            sum += hash.value(Key(id), -1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(ids.size()));
}

template<typename Key> void inserts(benchmark::State &state)
{
    const auto ids = channelIds(size_t(state.range(0)));
    for (auto _ : state) {
        QHash<Key, int> hash;
        for (size_t i = 0; i < ids.size(); ++i)
            hash.insert(Key(ids[i]), int(i));
        benchmark::DoNotOptimize(hash.size());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(ids.size()));
}

void BM_LookupZelkorId(benchmark::State &state)
{
    lookups<ZelkorId>(state);
}
void BM_LookupUint32(benchmark::State &state)
{
    lookups<uint32_t>(state);
}
void BM_InsertZelkorId(benchmark::State &state)
{
    inserts<ZelkorId>(state);
}
void BM_InsertUint32(benchmark::State &state)
{
    inserts<uint32_t>(state);
}

} // namespace

BENCHMARK(BM_LookupZelkorId)->Arg(10000);
BENCHMARK(BM_LookupUint32)->Arg(10000);
BENCHMARK(BM_InsertZelkorId)->Arg(10000);
BENCHMARK(BM_InsertUint32)->Arg(10000);

BENCHMARK_MAIN();
