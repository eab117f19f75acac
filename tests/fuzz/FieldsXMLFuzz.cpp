// A fields element read into a collection outside any strip: a payload refused before anything is
// made leaves the collection empty; an accepted one makes one field per child element, each a live
// field of the collection, and the collection writes itself again.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzDocuments.h"
#include "core/CRWStringConcatenator.h"
#include "fields/CRWFields.h"
#include "platform/xml/XMLDOMDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    if (size < 1) return 0;
    const int32_t mode = data[0] % 6;
    rw::XMLDOMDocument xml;
    if (!xml.LoadXML(rw::fuzz::TextOf(data + 1, size - 1))) return 0;

    auto document = rw::CRWDocument::Create();
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    document->Construct(nullptr, errorInfo, status);
    auto fields = std::make_shared<rw::CRWFields>();
    fields->Construct(*document, std::string(), errorInfo, status);
    Require(status == rw::RWStatus::Done, "the collection is made");
    document->Storage()->Add1(std::shared_ptr<rw::IRWObject>(fields), document->ID(), errorInfo, status);

    const auto root = xml.DocumentElement();
    int32_t elements = 0;
    for (auto node = root.FirstChild(); !node.IsNull(); node = node.NextSibling()) elements += node.IsElement() ? 1 : 0;
    fields->LoadFromXML(mode, root, errorInfo, status);
    if (status == rw::RWStatus::Done) {
        Require(fields->Count() == elements, "one field per element");
        rw::CRWStringConcatenator written;
        fields->SaveToXML(written, errorInfo, status);
        Require(status == rw::RWStatus::Done, "the fields write themselves");
    } else {
        Require(fields->Count() <= elements, "no more fields than elements");
    }
    fields->Terminate(rw::TerminateMode::Field);
    Require(document->Storage()->GetChildCount(document->ID()) == 0, "the collection leaves with its fields");
    document->Terminate();
    return 0;
}
