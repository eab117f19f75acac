#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "HeapMeter.h"
#include "PugixmlFloor.h"
#include "TimedMaking.h"

#include "core/RWRuntime.h"
#include "reportwriting/IZEPRWDocument.h"
#include "reportwriting/RWError.h"
#include "reportwriting/ZEPRWFactory.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerSession.h"

// The whole-document paths measured over a definition of a given size: load, save, XML and the
// pugixml floor printing that XML. `Definition` is made from the size and answers `Loaded()`.
namespace rw::bench {

// A new document loaded from `definition`; raises the load's error.
inline std::shared_ptr<IZEPRWDocument> LoadedDocument(const std::shared_ptr<IServerSession>& session,
                                                      const std::shared_ptr<IDocumentDefinition2>& definition) {
    auto document = ZEPRWFactory::Create()->NewZEPRWDocument();
    ErrorInfoPtr info;
    RWStatus status = RWStatus::Failed;
    document->Load(session, definition, false, info, status);
    if (status != RWStatus::Done) throw RWError(info->Number(), info->Description());
    return document;
}

template <class Definition>
void DocumentLoadPath(benchmark::State& state) {
    RWRuntime::ResetForThread();
    Definition definition(state.range(0));
    std::shared_ptr<IZEPRWDocument> loaded;
    TimeMaking(state, loaded, [&] { return definition.Loaded(); });
    state.SetComplexityN(state.range(0));
}

template <class Definition>
void DocumentSavePath(benchmark::State& state) {
    RWRuntime::ResetForThread();
    Definition definition(state.range(0));
    auto document = definition.Loaded();
    document->Save(Variant());  // the first save also walks the trees once (BM_FirstManipulatorAccess)
    for (auto _ : state) benchmark::DoNotOptimize(document->Save(Variant()));
    state.SetComplexityN(state.range(0));
}

// Beside the time, the most heap one save holds at once (its text included) per byte of text.
template <class Definition>
void DocumentSaveToXMLPath(benchmark::State& state) {
    RWRuntime::ResetForThread();
    Definition definition(state.range(0));
    auto document = definition.Loaded();
    benchmark::DoNotOptimize(document->SaveToXML());  // a first save sets up what every later one reuses
    for (auto _ : state) benchmark::DoNotOptimize(document->SaveToXML());
    state.SetComplexityN(state.range(0));
    HeapMeter meter;
    const std::string xml = document->SaveToXML();
    state.counters["text_bytes"] = static_cast<double>(xml.size());
    state.counters["peak_heap_per_text_byte"] = static_cast<double>(meter.PeakBytes()) / static_cast<double>(xml.size());
}

// The floor: pugixml printing the same document into a string reserved for it.
template <class Definition>
void DocumentXMLPrintFloor(benchmark::State& state) {
    RWRuntime::ResetForThread();
    Definition definition(state.range(0));
    const std::string xml = definition.Loaded()->SaveToXML();
    pugi::xml_document parsed;
    ParseFloor(parsed, xml);
    for (auto _ : state) benchmark::DoNotOptimize(PrintFloor(parsed, xml.size()));
}

}  // namespace rw::bench
