// The reader of a field's Hyperlinks XML, with its writer and the record it fills. A read answers 1
// or 3, and a refused text leaves the list and the rename request as they were; a list read is
// written as XML that reads back to the same links and is written again as the same text (or, for
// one plain address link, as nothing), and applying it gives the record that text.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzDocuments.h"
#include "core/CRWStringConcatenator.h"
#include "hyperlinks/RWHyperlinkList.h"
#include "hyperlinks/modRWHyperlink.h"

namespace {

using namespace rw;
using rw::fuzz::Require;

// A loaded document whose server holds a report and two attributes under IDs a seed can name.
struct LinkedDocument : fuzz::LoadedDocument {
    LinkedDocument() { Load(banded); }

    std::shared_ptr<server::CReport> sales = builder.AddReport("Sales", "SALES");
    std::shared_ptr<server::CAttribute> region = builder.AddAttribute("Region", "REGION");
    std::shared_ptr<server::CAttribute> year = builder.AddAttribute("Year [fiscal] & %1", "YEAR");
    server::BandedDefinition banded = builder.AddBandedDefinition("Linked");
};

LinkedDocument& Fixture() {
    static LinkedDocument document;
    return document;
}

std::string Describe(const RWHyperlinkList& links) {
    std::ostringstream out;
    for (const auto& link : links) {
        out << '[' << link->IsDefault << '|' << link->DisplayText << '|' << link->HyperlinkType << '|' << link->URL
            << '|' << link->TargetGUID << '|' << link->TargetType << '|' << link->PromptAnswers << '|'
            << link->OpenInNewWindow;
        for (int32_t i = 1; i <= link->Attributes.Count(); ++i) out << '|' << link->Attributes.Item(Variant(i)).ToString();
        out << ']';
    }
    return out.str();
}

// The list's XML, or "" for none; a list that was read always writes.
std::string Written(const RWHyperlinkList& links, std::shared_ptr<CRWStringConcatenator>& buffer) {
    ErrorInfoPtr errorInfo;
    Require(WriteHyperlinkList(links, buffer, errorInfo) == RWStatus::Done, "a list read can be written");
    return buffer ? buffer->GetString() : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    LinkedDocument& linked = Fixture();
    // The first byte says whether the field's address is the report's generated one, so that a
    // stored default target link is kept as often as it is turned into an address link.
    RWHyperlinkProperties record;
    record.Hyperlink = data[0] & 1 ? RWGenerateHyperlink(*linked.document, linked.sales, data[0] >> 1 & 3, nullptr)
                                   : "http://typed.test/";
    record.Hyperlinks = rw::fuzz::TextOf(data + 1, size - 1);
    record.Text = "Field text";

    auto sentinel = std::make_shared<CRWHyperlink>();
    RWHyperlinkList links = {sentinel};
    bool rename = true;
    ErrorInfoPtr errorInfo;
    const RWStatus status = ReadHyperlinkList(*linked.document, record, links, rename, errorInfo);
    if (status != RWStatus::Done) {
        Require(status == RWStatus::Failed && errorInfo, "a refused text answers 3 with the error");
        Require(links.size() == 1 && links[0] == sentinel && rename, "a refused text hands out nothing");
        return 0;
    }
    Require(!rename || record.Hyperlinks.empty(), "only a field without a list asks for a rename");

    std::shared_ptr<CRWStringConcatenator> buffer;
    const std::string xml = Written(links, buffer);
    if (xml.empty()) {
        Require(links.size() == 1 && links[0]->HyperlinkType == rwHyperlinkURL && links[0]->TargetGUID.empty() &&
                    links[0]->PromptAnswers == 0 && links[0]->Attributes.Count() == 0,
                "only one plain address link writes nothing");
    } else {
        RWHyperlinkProperties again = record;
        again.Hyperlinks = xml;
        RWHyperlinkList reread;
        Require(ReadHyperlinkList(*linked.document, again, reread, rename, errorInfo) == RWStatus::Done,
                "written links read back");
        Require(Describe(reread) == Describe(links), "written links read back as themselves");
        std::shared_ptr<CRWStringConcatenator> second;
        Require(Written(reread, second) == xml, "links read back write the same text");
    }
    if (links.empty()) return 0;
    Require(ApplyHyperlinkList(*linked.document, links, buffer, record, errorInfo) == RWStatus::Done,
            "a list read applies");
    Require(record.Hyperlinks == xml, "the record takes the list's text");
    return 0;
}
