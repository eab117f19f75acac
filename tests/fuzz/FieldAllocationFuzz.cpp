// A field element read for its row (kind, key, position): a refused element takes no ID, no row and
// no registry entry; an accepted one gives a row of a known kind whose key is a child of the
// collection.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzDocuments.h"
#include "platform/xml/XMLDOMDocument.h"

// The first byte picks the mode and the rest is the XML text, so an empty input has nothing to
// choose with and bytes that don't parse end the run early. One text field is added first, which
// gives the checks on rows, registry and IDs a known starting point.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    if (size < 1) return 0;
    const int32_t mode = data[0] % 5;
    rw::XMLDOMDocument xml;
    if (!xml.LoadXML(rw::fuzz::TextOf(data + 1, size - 1))) return 0;

    rw::fuzz::FieldTable fields;
    const auto& document = fields.document;
    auto& errorInfo = fields.errorInfo;
    auto& status = fields.status;
    auto& storage = *document->Storage();
    auto& table = *fields.table;
    int32_t first = -1;
    table.AddNew(rw::RWFieldType::Text, first, errorInfo, 0, status);
    Require(status == rw::RWStatus::Done, "a text field is added");

    // Counted after the text field is added, so whatever that step registered is already in the
    // baseline.
    const int32_t children = storage.GetChildCount("F");
    // Reading the counter takes an ID itself, so two readings with no ID taken between them differ
    // by one: 10, then 11.
    const auto counter = [&] { return std::stol(document->NextID().substr(1)); };
    const long before = counter();
    // No row has index -7, so finding it still there shows that the call never handed out a row. A
    // refusal that did set the index may leave a second row, but no new registry entry.
    int32_t index = -7;
    table.AddFromXML(mode, xml.DocumentElement(), index, errorInfo, status);
    const long after = counter();
    if (status != rw::RWStatus::Done) {
        if (index == -7) Require(after == before + 1, "a refused element takes no ID");
        Require(index == -7 || index < table.RecordCount(), "a refused element leaves the index or names a row");
        Require(storage.GetChildCount("F") == children, "a refused element leaves the registry alone");
        Require(table.RecordCount() <= 2, "at most one row is made");
        if (index == -7) Require(table.RecordCount() == 1, "a refused element makes no row");
        return 0;
    }
    Require(index >= 0 && index < table.RecordCount(), "the row is in use");
    Require(table.FieldType(index) >= 1 && table.FieldType(index) <= 9, "the row is of a known kind");
    Require(storage.GetChildCount("F") == children + 1, "the field is registered once");
    Require(table.IsLive(table.ID(index)), "the field is a live child of the collection");
    Require(after == before + (mode == 4 ? 1 : 2), "only a pasted field takes a new ID");
    document->Terminate();
    return 0;
}
