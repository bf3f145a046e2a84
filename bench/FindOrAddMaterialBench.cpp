// Finding a material in a plan's material table before adding it, against a
// plain scan with the same comparison.
//
// BM_FindOrAddMaterial/N: genPlanInfo::findOrAddMaterial of a material equal
//   to the last of N materials (the whole table is compared, nothing added).
// BM_PlainScan/N: a loop over the same N materials comparing each with
//   matDesc::isEqual until the equal one.
//
// Tables stop at 32,768 entries (material numbers are 16 bits), so the
// largest figure is 30,000 in place of 100,000.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/genPlanInfo.h"
#include "materials/matDesc.h"

namespace {

std::shared_ptr<matDesc> numberedMaterial(int64_t n)
{
    auto material = std::make_shared<matDesc>();
    material->setName("Material " + std::to_string(n));
    material->setColour(rgbColor(static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), 7));
    material->setTexture("textures/wood" + std::to_string(n % 50) + ".jpg", false);
    return material;
}

void BM_FindOrAddMaterial(benchmark::State& state)
{
    const int64_t count = state.range(0);
    genPlanInfo info(nullptr);
    for (int64_t n = 0; n < count; ++n) {
        info.addSharedMaterial(numberedMaterial(n));
    }
    const std::shared_ptr<matDesc> wanted = numberedMaterial(count - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(info.findOrAddMaterial(*wanted));
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_PlainScan(benchmark::State& state)
{
    const int64_t count = state.range(0);
    std::vector<std::shared_ptr<matDesc>> materials;
    for (int64_t n = 0; n < count; ++n) {
        materials.push_back(numberedMaterial(n));
    }
    const std::shared_ptr<matDesc> wanted = numberedMaterial(count - 1);
    for (auto _ : state) {
        int64_t found = -1;
        for (size_t n = 0; n < materials.size(); ++n) {
            if (materials[n] && !materials[n]->isVacant() && materials[n]->isEqual(*wanted)) {
                found = static_cast<int64_t>(n);
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_FindOrAddMaterial)->Arg(1000)->Arg(10000)->Arg(30000);
BENCHMARK(BM_PlainScan)->Arg(1000)->Arg(10000)->Arg(30000);
BENCHMARK_MAIN();
