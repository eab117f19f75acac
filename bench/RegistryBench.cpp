#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/RWRuntime.h"

// The registry under the load of one very large field container: each benchmark times one kind
// of operation over all N children of one parent and reports the time per operation, which must
// not grow with N.
namespace rw {
namespace {

constexpr const char* kParent = "P";

class Children {
public:
    explicit Children(int64_t count) : document_(CRWDocument::Create()) {
        document_->Construct(nullptr, errorInfo_, status_);
        storage_ = document_->Storage().get();
        storage_->Add2(kParent, document_->ID(), errorInfo_, status_);
        // Appended rather than "K" + text: GCC 12 warns falsely (restrict) on that form in Release.
        for (int64_t i = 0; i < count; ++i) keys_.push_back(std::string("K").append(std::to_string(i)));
    }

    void AddAll() {
        for (const auto& key : keys_) storage_->Add2(key, kParent, errorInfo_, status_);
    }

    // The keys in an order of their own, the same for every run.
    std::vector<std::string> Shuffled() const {
        auto keys = keys_;
        std::shuffle(keys.begin(), keys.end(), std::mt19937(42));
        return keys;
    }

    CRWStorage& Storage() { return *storage_; }
    const std::vector<std::string>& Keys() const { return keys_; }
    ErrorInfoPtr errorInfo_;
    RWStatus status_ = RWStatus::Failed;

private:
    std::shared_ptr<CRWDocument> document_;
    CRWStorage* storage_ = nullptr;
    std::vector<std::string> keys_;
};

void PerOperation(benchmark::State& state) {
    state.counters["per_op"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Builds a registry of N children (not timed), then times `body` over it.
template <class Body>
void Run(benchmark::State& state, bool filled, Body&& body) {
    auto runtime = RWRuntime::Current();
    std::unique_ptr<Children> children;
    for (auto _ : state) {
        state.PauseTiming();
        children.reset();  // the teardown of the last run is not what is measured
        children = std::make_unique<Children>(state.range(0));
        if (filled) children->AddAll();
        state.ResumeTiming();
        body(*children);
    }
    PerOperation(state);
}

void BM_RegistryAdd(benchmark::State& state) {
    Run(state, false, [](Children& children) { children.AddAll(); });
}

// Every position and every child at a position, asked in a scattered order after the front of
// the list has changed.
void BM_RegistryIndex(benchmark::State& state) {
    Run(state, true, [](Children& children) {
        auto& storage = children.Storage();
        const auto& keys = children.Keys();
        storage.Move(keys.front(), keys.back(), TreeRelation::After, -1, children.errorInfo_,
                     children.status_);
        std::mt19937 random(7);
        std::uniform_int_distribution<int32_t> position(1, static_cast<int32_t>(keys.size()));
        for (const auto& key : children.Shuffled()) {
            benchmark::DoNotOptimize(storage.GetChildIndex(kParent, key));
            benchmark::DoNotOptimize(storage.GetChildIDByIndex(kParent, position(random)));
        }
    });
}

// Each child moved before or after another chosen at random.
void BM_RegistryMove(benchmark::State& state) {
    Run(state, true, [](Children& children) {
        const auto shuffled = children.Shuffled();
        const auto& keys = children.Keys();
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == shuffled[i]) continue;
            children.Storage().Move(keys[i], shuffled[i],
                                    i % 2 ? TreeRelation::After : TreeRelation::Before, -1,
                                    children.errorInfo_, children.status_);
        }
    });
}

// Each child brought to the front and asked its position, as a z-order change reads it back.
void BM_RegistryBringToFront(benchmark::State& state) {
    Run(state, true, [](Children& children) {
        auto& storage = children.Storage();
        for (const auto& key : children.Keys()) {
            storage.Move(key, storage.GetLastChildID(kParent), TreeRelation::After, -1,
                         children.errorInfo_, children.status_);
            benchmark::DoNotOptimize(storage.GetIndex(key));
        }
    });
}

// A thousand children placed near the front, each followed by a question about a position near
// the end (an index that a placement cut back would be rebuilt each time).
void BM_RegistryInsertNearFront(benchmark::State& state) {
    Run(state, true, [](Children& children) {
        auto& storage = children.Storage();
        const auto& keys = children.Keys();
        for (int i = 0; i < 1000; ++i) {
            storage.Insert2(std::string("N").append(std::to_string(i)), keys[1 + i % 3], TreeRelation::Before,
                            children.errorInfo_, children.status_);
            benchmark::DoNotOptimize(storage.GetChildIndex(kParent, keys[keys.size() - 2]));
        }
    });
}

// Every child removed, in a scattered order.
void BM_RegistryRemove(benchmark::State& state) {
    Run(state, true, [](Children& children) {
        for (const auto& key : children.Shuffled()) {
            children.Storage().Remove(key, children.errorInfo_, children.status_);
        }
    });
}

// The floor the registry is measured against: one lookup per key, in the same scattered order,
// in a plain hash map of as many keys. Its growth with N is the memory's, not the algorithm's.
void BM_HashedLookupFloor(benchmark::State& state) {
    Children children(state.range(0));
    std::unordered_map<std::string, size_t> positions;
    for (const auto& key : children.Keys()) positions.emplace(key, positions.size());
    const auto shuffled = children.Shuffled();
    for (auto _ : state) {
        for (const auto& key : shuffled) benchmark::DoNotOptimize(positions.find(key)->second);
    }
    PerOperation(state);
}

#define RW_REGISTRY_BENCHMARK(name) \
    BENCHMARK(name)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)

RW_REGISTRY_BENCHMARK(BM_RegistryAdd);
RW_REGISTRY_BENCHMARK(BM_RegistryIndex);
RW_REGISTRY_BENCHMARK(BM_RegistryMove);
RW_REGISTRY_BENCHMARK(BM_RegistryBringToFront);
RW_REGISTRY_BENCHMARK(BM_RegistryRemove);
RW_REGISTRY_BENCHMARK(BM_RegistryInsertNearFront);
RW_REGISTRY_BENCHMARK(BM_HashedLookupFloor);

}  // namespace
}  // namespace rw
