// The defaults element "eDe" read by a loaded document: whatever the input, the registry keeps
// exactly what it had under the document and the server is left as it was (the temporaries leave
// nothing); a refused element also keeps the default grid style. An accepted one is written back
// and read again.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzDocuments.h"
#include "core/CRWStringConcatenator.h"
#include "formatting/CRWDefaults.h"
#include "formatting/CRWDocumentProperties.h"
#include "platform/server/CServerStore.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/server/ServerConstants.h"

namespace {

struct Defaults {
    Defaults() {
        loaded.builder.AddObject(rw::server::kTypeAutostyle, "Banded");
        loaded.Load(banded);
    }
    std::string ServerText() const { return rw::server::CServerStore::SaveToText(*loaded.builder.Server()); }
    rw::fuzz::LoadedDocument loaded;
    rw::server::BandedDefinition banded = loaded.builder.AddBandedDefinition("Defaults");
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    rw::XMLDOMDocument xml;
    if (!xml.LoadXML(rw::fuzz::TextOf(data, size))) return 0;
    static Defaults fixture;
    auto& document = *fixture.loaded.document;
    auto& defaults = *document.Defaults();
    const auto properties = document.Properties();
    const auto style = properties->DefaultGridStyle();
    const int32_t children = document.Storage()->GetChildCount(document.ID());
    const std::string server = fixture.ServerText();
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;

    defaults.LoadFromXML(xml.DocumentElement(), errorInfo, status);
    Require(document.Storage()->GetChildCount(document.ID()) == children, "the temporaries leave the registry");
    Require(fixture.ServerText() == server, "the server is left as it was");
    if (status != rw::RWStatus::Done) {
        Require(errorInfo != nullptr, "a refused element says why");
        Require(properties->DefaultGridStyle() == style, "a refused element keeps the default grid style");
        return 0;
    }
    rw::CRWStringConcatenator written;
    defaults.SaveToXML(written, errorInfo, status);
    Require(status == rw::RWStatus::Done, "the defaults write themselves");
    rw::XMLDOMDocument again;
    Require(again.LoadXML(written.GetString()), "what is written parses");
    defaults.LoadFromXML(again.DocumentElement(), errorInfo, status);
    Require(status == rw::RWStatus::Done, "what is written reads back");
    properties->SetDefaultGridStyle(style);
    return 0;
}
