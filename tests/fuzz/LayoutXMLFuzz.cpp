// A layout's element ("eL") read into a loaded document: the list takes a new layout of the
// element's ID before the position it names, or refuses the element and registers nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStorage.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "platform/server/CServerBuilder.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/ZEPRWFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    rw::XMLDOMDocument xml;
    if (!xml.LoadXML(rw::fuzz::TextOf(data, size))) return 0;
    rw::server::CServerBuilder builder;
    auto banded = builder.AddBandedDefinition("Fuzz", {{builder.AddAttribute("Region")}});
    auto face = rw::ZEPRWFactory::Create()->NewZEPRWDocument();
    auto document = std::dynamic_pointer_cast<rw::CRWDocumentFace>(face)->Document();
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    document->Load(builder.NewSession(), banded.definition, false, errorInfo, status);
    Require(status == rw::RWStatus::Done, "the banded document loads");

    auto& layouts = *document->Layouts();
    const int32_t before = layouts.Count();
    std::shared_ptr<rw::CRWLayout> added;
    layouts.AddFromXML(xml.DocumentElement(), added, errorInfo, status);
    if (status != rw::RWStatus::Done) {
        Require(layouts.Count() == before && !added, "a refused element registers nothing");
    } else {
        Require(added && layouts.Count() == before + 1 && layouts.ItemByID(added->ID()) == added,
                "an accepted element registers one layout");
        added->LoadFromXML(xml.DocumentElement(), std::string(), errorInfo, status);
        Require(status == rw::RWStatus::Done, "a layout's element is always located");
    }
    face->Terminate();
    return 0;
}
