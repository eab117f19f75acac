// A field element pasted onto an image (format pasting and undo read the kind's own attributes
// so). Whatever the element holds, the load answers 1 or 3 and leaves the dependent-property rules
// on, and an image whose source cannot be fetched has no picture. No picture is fetched: every
// source is refused without touching a file or the network.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzDocuments.h"
#include "fields/RWFieldKindTable.h"
#include "fields/simple/CRWFieldImage.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IPictureFetcher.h"
#include "tracking/CRWUndoStack.h"

namespace {

class RefusingFetcher : public rw::IPictureFetcher {
public:
    std::vector<uint8_t> Download(const std::string&, const rw::PictureLimits&, const std::atomic<bool>&) override {
        throw rw::RWError(rw::picture_errors::FileNotFound, "File not found");
    }
    std::vector<uint8_t> ReadFile(const std::string&, const rw::PictureLimits&, const std::atomic<bool>&) override {
        throw rw::RWError(rw::picture_errors::FileNotFound, "File not found");
    }
};

struct Fixture : rw::fuzz::FieldTable {
    Fixture() {
        int32_t row = -1;
        table->AddNew(rw::RWFieldType::Image, row, errorInfo, 0, status);
        rw::fuzz::Require(status == rw::RWStatus::Done, "a field is added");
        image = std::dynamic_pointer_cast<rw::CRWFieldImage>(rw::MakeFieldHandle(*document, table, row));
    }
    rw::ScopedComponent fetcher{rw::clsid::PictureFetcher, [] { return std::make_shared<RefusingFetcher>(); }};
    std::shared_ptr<rw::CRWFieldImage> image;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    static Fixture fixture;
    rw::fuzz::FieldLoadInput input;
    if (!input.Read(data, size)) return 0;

    auto& image = *fixture.image;
    fixture.document->UndoStack()->Clear();
    rw::ErrorInfoPtr errorInfo;
    const rw::RWStatus status = image.LoadFromXML(input.xml.DocumentElement(), input.what, input.except, errorInfo);
    Require(status == rw::RWStatus::Done || status == rw::RWStatus::Failed, "the load answers 1 or 3");
    Require(image.PropagatePropertyChanges(), "the dependent-property rules are back on");
    Require(!image.Picture(), "no picture without a fetched file");
    Require(status == rw::RWStatus::Done || errorInfo != nullptr, "a refused element says why");
    return 0;
}
