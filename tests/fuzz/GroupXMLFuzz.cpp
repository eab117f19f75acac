// The XML of a group level ("eG"), of its units ("eGUs") and of a body (the fragment inside
// "eGs"), read into a loaded document: a refused element leaves nothing registered below the
// level that read it (units and bodies keep what they read, as their loads do), and an accepted one writes
// XML that reads back to the same text.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "FuzzDocuments.h"
#include "core/CRWStringConcatenator.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupUnits.h"
#include "layout/CRWLayouts.h"
#include "platform/xml/XMLDOMDocument.h"
#include "support/LayoutObjects.h"

namespace {

using rw::fuzz::Require;

struct Loaded : rw::fuzz::LoadedDocument {
    rw::server::BandedDefinition banded =
        builder.AddBandedDefinition("Fuzz", {{builder.AddAttribute("Region", "REGION")}});
    Loaded() {
        Load(banded);
        document->Storage()->Add1(layout, document->Layouts()->ID(), errorInfo, status);
        Check("the layout registers");
    }
    ~Loaded() { face->Terminate(); }
    std::string Parent() { return layout->ID(); }
    std::shared_ptr<rw::test::TestLayout> layout = std::make_shared<rw::test::TestLayout>("Layout");
};

// A new object of `Model` registered under the layout with the ID `id`, bound to `key`.
template <class Model>
std::shared_ptr<Model> Registered(Loaded& loaded, const std::string& id, const std::string& key) {
    auto made = std::make_shared<Model>();
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    made->Construct(*loaded.document, id, errorInfo, status);
    loaded.document->Storage()->Add1(made, loaded.Parent(), errorInfo, status);
    Require(status == rw::RWStatus::Done, "a fresh object registers");
    if constexpr (!std::is_same_v<Model, rw::CRWGroupUnits>) made->SetCOMKey(key);
    return made;
}

using Reader = std::function<rw::RWStatus(Loaded&, const rw::XMLDOMElement&, std::string& written)>;

template <class Model, class Read, class Write>
rw::RWStatus ReadAndWrite(Loaded& loaded, const std::string& key, const rw::XMLDOMElement& element,
                          std::string& written, Read read, Write write) {
    const auto model = Registered<Model>(loaded, "Fuzzed", key);
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    read(*model, element, errorInfo, status);
    if (status != rw::RWStatus::Done) {
        if constexpr (std::is_same_v<Model, rw::CRWGroup>)
            Require(loaded.document->Storage()->GetChildCount("Fuzzed") == 0, "a refused element leaves nothing");
        return status;
    }
    rw::CRWStringConcatenator buffer;
    buffer.Initialize(1000, errorInfo, status);
    write(*model, buffer, errorInfo, status);
    written = buffer.GetString();
    return status;
}

rw::RWStatus ReadLevel(Loaded& loaded, const rw::XMLDOMElement& element, std::string& written) {
    return ReadAndWrite<rw::CRWGroup>(
        loaded, loaded.banded.levels[0].Key(), element, written,
        [](rw::CRWGroup& level, const rw::XMLDOMElement& e, rw::ErrorInfoPtr& info, rw::RWStatus& status) {
            level.LoadFromXML(e, -1, info, status);
        },
        [](rw::CRWGroup& level, rw::CRWStringConcatenator& buffer, rw::ErrorInfoPtr& info, rw::RWStatus& status) {
            level.SaveToXML(-1, buffer, info, status);
        });
}

rw::RWStatus ReadUnits(Loaded& loaded, const rw::XMLDOMElement& element, std::string& written) {
    return ReadAndWrite<rw::CRWGroupUnits>(
        loaded, std::string(), element, written,
        [](rw::CRWGroupUnits& units, const rw::XMLDOMElement& e, rw::ErrorInfoPtr& info, rw::RWStatus& status) {
            units.LoadFromXML(e, info, status);
        },
        [](rw::CRWGroupUnits& units, rw::CRWStringConcatenator& buffer, rw::ErrorInfoPtr& info,
           rw::RWStatus& status) { units.SaveToXML(buffer, info, status); });
}

rw::RWStatus ReadBody(Loaded& loaded, const rw::XMLDOMElement& element, std::string& written) {
    return ReadAndWrite<rw::CRWBody>(
        loaded, loaded.banded.body.Key(), element, written,
        [](rw::CRWBody& body, const rw::XMLDOMElement& e, rw::ErrorInfoPtr& info, rw::RWStatus& status) {
            body.LoadFromXML(e, info, status);
        },
        [](rw::CRWBody& body, rw::CRWStringConcatenator& buffer, rw::ErrorInfoPtr& info, rw::RWStatus& status) {
            body.SaveToXML(buffer, info, status);
        });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Reader readers[] = {ReadLevel, ReadUnits, ReadBody};
    const Reader& read = readers[data[0] % 3];
    rw::XMLDOMDocument xml;
    if (!xml.LoadXML(rw::fuzz::TextOf(data + 1, size - 1))) return 0;
    std::string written;
    {
        Loaded loaded;
        if (read(loaded, xml.DocumentElement(), written) != rw::RWStatus::Done) return 0;
    }
    // What was written reads back, into a fresh document, to the same text.
    const bool wrapped = data[0] % 3 == 2;  // a body's fragment stands inside its caller's element
    rw::XMLDOMDocument again;
    Require(again.LoadXML(wrapped ? "<eGs>" + written + "</eGs>" : written), "written XML parses");
    std::string rewritten;
    Loaded loaded;
    Require(read(loaded, again.DocumentElement(), rewritten) == rw::RWStatus::Done, "written XML reads back");
    // A body's sorts take new IDs when read; everything after them keeps its text.
    const auto tail = [wrapped](const std::string& text) { return wrapped ? text.substr(text.find("</eSs>")) : text; };
    Require(tail(rewritten) == tail(written), "written XML reads back to the same text");
    return 0;
}
