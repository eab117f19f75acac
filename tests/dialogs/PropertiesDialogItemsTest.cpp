#include <memory>

#include <gtest/gtest.h>

#include "dialogs/modRWPropertiesDlg.h"
#include "editing/SelectionFixture.h"
#include "formatting/CRWDocumentProperties.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "properties/CRWPropValues.h"
#include "support/FormatTableSelection.h"

namespace rw {
namespace {

using test::PairsOf;
using test::PropPairs;

constexpr int32_t kLeft = 70;
constexpr int32_t kLeftItem = 47;

// One item filled from the layout's selection and read back, with sizes in centimetres.
class PropertiesDialogItems : public test::Selecting {
protected:
    RWStatus Fill() { return InitializeProperty(show, kLeft, kLeftItem, errorInfo, true); }
    PropPairs ReadBack() {
        CRWPropValues values;
        EXPECT_EQ(AddChangedPropToCollection(show, kLeftItem, kLeft, values, errorInfo, true), RWStatus::Done);
        return PairsOf(values);
    }
    CPropertiesDialogItem& Item() { return *dialog->Shown(kLeftItem); }

    std::shared_ptr<CPropertiesDialog> dialog = std::make_shared<CPropertiesDialog>();
    PropertiesDialogShow show{document, dialog};
};

TEST_F(PropertiesDialogItems, FillFromTheSelectionInTheRulerUnitAndReadBackInInches) {
    const auto a = AddText(*detail, 1.0);
    const auto b = AddText(*detail, 2.0);
    document->Properties()->SetRulerMode(1);

    // Nothing selected: not shown.
    EXPECT_EQ(Fill(), RWStatus::Done);
    EXPECT_FALSE(Item().Enabled());

    selection->SelectField(Field(a), false, errorInfo, status);
    EXPECT_EQ(Fill(), RWStatus::Done);
    EXPECT_TRUE(Item().Enabled());
    EXPECT_EQ(Item().InitialState(), propertiesitemstate::Value);
    EXPECT_EQ(Item().InitialValue(), Variant(2.54));
    EXPECT_EQ(ReadBack(), PropPairs{});
    Item().Choose(propertiesitemstate::Value, 5.08);
    EXPECT_EQ(ReadBack(), (PropPairs{{kLeft, 2.0}}));

    // The two fields differ: no common value; left so, nothing; any value chosen from it counts.
    selection->SelectField(Field(b), true, errorInfo, status);
    EXPECT_EQ(Fill(), RWStatus::Done);
    EXPECT_EQ(Item().InitialState(), propertiesitemstate::NoCommonValue);
    EXPECT_EQ(ReadBack(), PropPairs{});
    Item().Choose(propertiesitemstate::Value, 2.54);
    EXPECT_EQ(ReadBack(), (PropPairs{{kLeft, 1.0}}));

    // The layout selected: the fill fails and leaves the item as it was.
    selection->SelectLayout(errorInfo, status);
    EXPECT_EQ(Fill(), RWStatus::Failed);
    EXPECT_EQ(Item().InitialState(), propertiesitemstate::NoCommonValue);
}

}  // namespace
}  // namespace rw
