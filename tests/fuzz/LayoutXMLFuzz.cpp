// A layout's element ("eL") read into a loaded document: the list takes a new layout of the
// element's ID before the position it names, or refuses the element and registers nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzDocuments.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "platform/xml/XMLDOMDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    rw::XMLDOMDocument xml;
    if (!xml.LoadXML(rw::fuzz::TextOf(data, size))) return 0;
    rw::fuzz::LoadedDocument loaded;
    loaded.Load(loaded.builder.AddBandedDefinition("Fuzz", {{loaded.builder.AddAttribute("Region")}}));

    auto& layouts = *loaded.document->Layouts();
    const int32_t before = layouts.Count();
    std::shared_ptr<rw::CRWLayout> added;
    layouts.AddFromXML(xml.DocumentElement(), added, loaded.errorInfo, loaded.status);
    if (loaded.status != rw::RWStatus::Done) {
        Require(layouts.Count() == before && !added, "a refused element registers nothing");
    } else {
        Require(added && layouts.Count() == before + 1 && layouts.ItemByID(added->ID()) == added,
                "an accepted element registers one layout");
        added->LoadFromXML(xml.DocumentElement(), std::string(), loaded.errorInfo, loaded.status);
        loaded.Check("a layout's element is always located");
    }
    loaded.face->Terminate();
    return 0;
}
