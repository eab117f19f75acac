/*
 * Measures, in bytes per second, how fast field records become XML and how fast that XML becomes
 * records again. One table type fills, writes and reads the rows, and the text it writes is also
 * what the read run and both pugixml runs work on, so each floor handles bytes the library itself
 * made. Each benchmark resets the thread's runtime before it makes its first document.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FieldTable.h"
#include "PugixmlFloor.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
#include "fields/CRWFieldsData.h"
#include "platform/xml/XMLDOMDocument.h"

// A container of N lines and shapes written as one "eFs"-shaped text and read back row by row,
// next to pugixml printing and parsing the same bytes.
namespace rw {
namespace {

struct Table : bench::FieldTable {
    // Even rows become lines and odd rows shapes. The left edge repeats every 40 rows: row 39 gets
    // 0.125 * 39 = 4.875 and row 40 starts at 0 again.
    void AddRows(int64_t count) {
        for (int64_t i = 0; i < count; ++i) {
            int32_t row = -1;
            data.AddNew(i % 2 == 0 ? RWFieldType::Line : RWFieldType::Shape, row, errorInfo, 0, status);
            // Raises a failed add here, before the setters below use the row number it was to
            // answer.
            Check();
            data.SetName(row, "Field " + std::to_string(i));
            data.SetVisible(row, true);
            data.SetLeft(row, 0.125 * static_cast<double>(i % 40));
            data.SetTop(row, 0.25);
            data.SetWidth(row, 1.5);
            data.SetLineStyle(row, 1);
            data.SetLineWeight(row, 2);
            data.SetBackColor(row, 255);
            data.SetDropShadowDepth(row, 2);
        }
    }
    // Puts the rows in index order under one root element, which Read needs to load the text as a
    // document and walk its children.
    std::string Write() {
        CRWStringConcatenator buffer;
        buffer.Append("<eFs>", errorInfo, status);
        for (int32_t row = 0; row < data.RecordCount(); ++row) {
            data.SaveToXML(row, buffer, errorInfo, status);
            Check();
        }
        buffer.Append("</eFs>", errorInfo, status);
        return buffer.TakeString();
    }
    // Appends to the rows already there. Each child element first gets a row from AddFromXML,
    // whose number LoadFromXML then needs to fill that row; a root without children adds nothing.
    void Read(const std::string& text) {
        XMLDOMDocument xml;
        if (!xml.LoadXML(text)) throw RWError(5, "unreadable");
        for (auto child = xml.DocumentElement().FirstChild(); !child.IsNull(); child = child.NextSibling()) {
            const XMLDOMElement field = child.AsElement();
            int32_t row = -1;
            data.AddFromXML(3, field, row, errorInfo, status);
            Check();
            data.LoadFromXML(3, row, field, -1, 1, errorInfo, status);
            Check();
        }
    }
};

std::string TextOf(int64_t count) {
    Table table;
    table.AddRows(count);
    return table.Write();
}

void BM_FieldXMLWrite(benchmark::State& state) {
    RWRuntime::ResetForThread();
    bench::KeepFreedMemory();
    Table table;
    table.AddRows(state.range(0));
    size_t bytes = 0;
    // Each pass writes the same rows into a new buffer, so the buffer's growth is timed and the
    // last size stands for every pass.
    for (auto _ : state) bytes = table.Write().size();
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

void BM_FieldXMLWriteFloor(benchmark::State& state) {
    RWRuntime::ResetForThread();
    const std::string text = TextOf(state.range(0));
    pugi::xml_document document;
    bench::ParseFloor(document, text);
    for (auto _ : state) benchmark::DoNotOptimize(bench::PrintFloor(document, text.size()));
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

void BM_FieldXMLRead(benchmark::State& state) {
    RWRuntime::ResetForThread();
    bench::KeepFreedMemory();
    const std::string text = TextOf(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Read appends, so a table kept between passes would grow by N rows each time; making and
        // freeing it stay untimed.
        auto table = std::make_unique<Table>();
        state.ResumeTiming();
        table->Read(text);
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

void BM_FieldXMLReadFloor(benchmark::State& state) {
    RWRuntime::ResetForThread();
    const std::string text = TextOf(state.range(0));
    for (auto _ : state) {
        // Made inside the timed loop, so freeing the parsed tree counts too.
        pugi::xml_document document;
        benchmark::DoNotOptimize(bench::ParseFloor(document, text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

BENCHMARK(BM_FieldXMLWrite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldXMLWriteFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldXMLRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldXMLReadFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
