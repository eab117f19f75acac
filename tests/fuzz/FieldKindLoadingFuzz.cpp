// A field element pasted onto a line or a shape (format pasting reads the kinds' own attributes
// so): whatever the element, the dependent-property rules are on again afterwards, a refusal says
// why and leaves the field exactly as it was, the shape's weight and radius stay within what its
// lets allow, and only a whole load turns a line.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "FuzzDocuments.h"
#include "fields/CRWFieldsData.h"
#include "fields/simple/CRWFieldLine.h"
#include "fields/simple/CRWFieldShape.h"
#include "platform/xml/XMLDOMDocument.h"
#include "tracking/CRWUndoStack.h"

namespace {

struct Fixture : rw::fuzz::FieldTable {
    Fixture() {
        Bind(*line, rw::RWFieldType::Line);
        Bind(*shape, rw::RWFieldType::Shape);
    }
    std::shared_ptr<rw::CRWFieldLine> line = std::make_shared<rw::CRWFieldLine>();
    std::shared_ptr<rw::CRWFieldShape> shape = std::make_shared<rw::CRWFieldShape>();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    static Fixture fixture;
    rw::fuzz::FieldLoadInput input;
    if (!input.Read(data, size)) return 0;
    const bool onShape = input.choice % 2 == 1;

    // Start within the limits, so that whatever the element leaves must be within them too.
    auto& table = *fixture.table;
    rw::CRWFieldKind& field = onShape ? static_cast<rw::CRWFieldKind&>(*fixture.shape) : *fixture.line;
    table.SetLineWeight(field.RowIndex(), 1);
    table.SetRoundedCornerRadius(field.RowIndex(), 5);
    table.SetLineOrientation(field.RowIndex(), 0);
    fixture.document->UndoStack()->Clear();
    const std::string before = fixture.Saved(field);
    rw::ErrorInfoPtr errorInfo;
    const rw::RWStatus status = field.LoadFromXML(input.xml.DocumentElement(), input.what, input.except, errorInfo);
    Require(field.PropagatePropertyChanges(), "the rules are on again");
    if (status != rw::RWStatus::Done) {
        Require(errorInfo != nullptr, "a refused element says why");
        Require(fixture.Saved(field) == before, "a refused element changes nothing");
        return 0;
    }
    if (onShape) {
        Require(fixture.shape->LineWeight() >= 1, "the shape's weight not below 1");
        const int32_t radius = fixture.shape->RoundedCornerRadius();
        Require(radius >= 1 && radius <= 20, "the radius within 1 to 20");
    } else if (input.what != -1) {
        Require(fixture.line->LineOrientation() == 0, "only a whole load turns the line");
    }
    return 0;
}
