// A field element read into a row: a refused element answers 3 with a reason; what an accepted
// one left in the row writes text that reads back, into a new row, to the same text.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzDocuments.h"
#include "platform/xml/XMLDOMDocument.h"

namespace {

// The attributes written as the text gave them (IDs and lists of IDs); see docs/fuzzing.md.
constexpr std::array<const char*, 5> kWrittenAsRead = {"aID", "aSeSID", "aSeT", "aSDP", "aDS"};

struct Table : rw::fuzz::FieldTable {
    ~Table() { document->Terminate(); }

    // The row read from `element`, or -1 when the element was refused.
    int32_t Read(int32_t mode, const rw::XMLDOMElement& element, int32_t what, int32_t except) {
        int32_t row = -1;
        table->AddFromXML(mode, element, row, errorInfo, status);
        if (status != rw::RWStatus::Done) return -1;
        errorInfo = nullptr;
        table->LoadFromXML(mode, row, element, what, except, errorInfo, status);
        if (status != rw::RWStatus::Done) {
            rw::fuzz::Require(errorInfo != nullptr, "a refused element answers with a reason");
            return -1;
        }
        return row;
    }
    // The row's element from its "eC" on (its key and place differ from row to row).
    std::string Written(int32_t row) {
        const std::string text = rw::fuzz::Written([&](rw::CRWStringConcatenator& buffer, rw::ErrorInfoPtr& info,
                                                       rw::RWStatus& written) { table->SaveToXML(row, buffer, info, written); });
        rw::fuzz::Require(text != "failed", "a row that was read can be written");
        return text;
    }
    // Read into a table of a fresh document: a replayed element keeps the key the text gave it,
    // which this document's own IDs may reach later.
    static std::string Again(const std::string& text) {
        Table table;
        return table.ReadBack(text);
    }
    std::string ReadBack(const std::string& text) {
        rw::XMLDOMDocument xml;
        rw::fuzz::Require(xml.LoadXML(text), "what is written parses");
        const int32_t row = Read(3, xml.DocumentElement(), -1, 0);
        rw::fuzz::Require(row >= 0, "what is written reads back");
        return Written(row);
    }
};

std::string Tail(const std::string& text) { return text.substr(text.find("<eC")); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int32_t mode = 1 + data[0] % 4;
    const int32_t except = (data[0] >> 2) & 7;
    const int32_t what = (data[0] & 0x20) != 0 ? ((data[0] >> 6) | 4) : -1;
    rw::XMLDOMDocument xml;
    if (!xml.LoadXML(rw::fuzz::TextOf(data + 1, size - 1))) return 0;

    Table table;
    const int32_t row = table.Read(mode, xml.DocumentElement(), what, except);
    if (row < 0 || rw::fuzz::HoldsTextToEscape(xml.DocumentElement(), kWrittenAsRead)) return 0;
    // A number read from the text may print to its default and be left out the next time, so
    // the text is compared from its second writing on.
    const std::string second = Table::Again(table.Written(row));
    rw::fuzz::Require(Tail(Table::Again(second)) == Tail(second), "what is written reads back to the same text");
    return 0;
}
