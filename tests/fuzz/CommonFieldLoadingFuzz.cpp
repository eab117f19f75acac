// A field element's common attributes applied through a field (format pasting reads them so): a
// refused element leaves the field exactly as it was; an accepted one leaves its geometry not
// negative and its weight and shadow depth within the lets' limits.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzDocuments.h"
#include "fields/CRWFieldsData.h"
#include "platform/xml/XMLDOMDocument.h"
#include "tracking/CRWUndoStack.h"
#include "support/SharedFieldHandle.h"

namespace {

// A text, a line and a shape field of one table; constructing the document readies the property
// catalogue the lets ask.
struct Fixture : rw::fuzz::FieldTable {
    Fixture() {
        for (const auto kind : {rw::RWFieldType::Text, rw::RWFieldType::Line, rw::RWFieldType::Shape}) {
            int32_t row = -1;
            table->AddNew(kind, row, errorInfo, 0, status);
            rw::fuzz::Require(status == rw::RWStatus::Done, "a field is added");
            auto field = std::make_shared<rw::test::SharedFieldHandle>();
            field->shared.Initialize(*document, table, row, errorInfo, status);
            fields.push_back(field);
        }
    }
    std::vector<std::shared_ptr<rw::test::SharedFieldHandle>> fields;
};

// Every value of the row the common loader may write, as text.
std::string Values(const rw::CRWFieldsData& table, int32_t row) {
    std::string values;
    for (const rw::Variant& value :
         {rw::Variant(table.Name(row)), rw::Variant(table.Left(row)), rw::Variant(table.Top(row)),
          rw::Variant(table.Height(row)), rw::Variant(table.Width(row)), rw::Variant(table.Tooltip(row)),
          rw::Variant(table.Visible(row)), rw::Variant(table.HeightMode(row)), rw::Variant(table.WidthMode(row)),
          rw::Variant(table.BackColor(row)), rw::Variant(table.BackStyle(row)),
          rw::Variant(table.Border3DColorBottom(row)), rw::Variant(table.Border3DColorTop(row)),
          rw::Variant(table.Border3DEffect(row)), rw::Variant(table.Border3DWeight(row)),
          rw::Variant(table.BorderBottomStyle(row)), rw::Variant(table.BorderTopColor(row)),
          rw::Variant(table.DropShadow(row)), rw::Variant(table.DropShadowDepth(row)),
          rw::Variant(table.GradientColor(row)), rw::Variant(table.GradientVariant(row))}) {
        values += value.ToString() + "|";
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    static Fixture fixture;
    rw::fuzz::FieldLoadInput input;
    if (!input.Read(data, size)) return 0;
    const size_t pick = input.choice % fixture.fields.size();

    auto& field = *fixture.fields[pick];
    const int32_t row = static_cast<int32_t>(pick);
    auto& table = *fixture.table;
    // Start within the limits, so that whatever the element leaves must be within them too.
    table.SetBorder3DWeight(row, 1);
    table.SetDropShadowDepth(row, 2);
    fixture.document->UndoStack()->Clear();
    const std::string before = Values(table, row);
    rw::ErrorInfoPtr errorInfo;
    const rw::RWStatus status = field.LoadFromXML(input.xml.DocumentElement(), input.what, input.except, errorInfo);
    if (status != rw::RWStatus::Done) {
        Require(errorInfo != nullptr, "a refused element says why");
        Require(Values(table, row) == before, "a refused element leaves the field as it was");
        return 0;
    }
    Require(table.Left(row) >= 0 && table.Top(row) >= 0 && table.Height(row) >= 0 && table.Width(row) >= 0,
            "no negative geometry");
    Require(table.Border3DWeight(row) >= 1 && table.Border3DWeight(row) <= 1584, "the weight within its limits");
    Require(table.DropShadowDepth(row) >= 1 && table.DropShadowDepth(row) <= 20, "the depth within its limits");
    Require(field.shared.PropagatePropertyChanges(), "the rules are on again");
    return 0;
}
