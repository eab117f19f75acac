#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/CForm.h"
#include "platform/forms/CListView.h"

// A list view of a form as a dialog fills it with many items (the hyperlink editor's links, its
// attributes): each item appended under its key, found again by its key, and removed at the
// position of the last one. Forms do no XML work, so no pugixml floor stands beside them.
namespace rw {
namespace {

std::vector<std::string> Keys(int64_t count) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<size_t>(count));
    for (int64_t n = 0; n < count; ++n) keys.push_back("A" + std::to_string(n * 7919 % 1000003) + "K" + std::to_string(n));
    return keys;
}

// The measured work, kept out of line so that a profiler can count it alone.
[[gnu::noinline]] int64_t AppendFindRemove(CListView& list, const std::vector<std::string>& keys) {
    for (const auto& key : keys) list.AddItem(0, key, key, 2);
    int64_t found = 0;
    for (const auto& key : keys) found += list.ItemByKey(key).Index();
    while (list.ItemCount() > 0) list.RemoveItem(list.ItemCount());
    return found;
}

void BM_ListViewItems(benchmark::State& state) {
    const auto keys = Keys(state.range(0));
    CForm form("frmBench");
    auto& list = static_cast<CListView&>(*form.AddControl(std::make_shared<CListView>("lvwItems", 0)));
    for (auto _ : state) benchmark::DoNotOptimize(AppendFindRemove(list, keys));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListViewItems)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
