/*
 * Checks a single selector item: its defaults, its setters with the undo records they log, and its
 * trips through XML and the server's format object. The fixture constructs one item in a loaded
 * document, and the tests change it through setters, ChangeProperty() or a load, then compare its
 * values, its XML text and the logged records. A record reads as property number, old value and
 * new value, so "3:1>0" is property 3 going from 1 to 0. Loads are expected to log nothing, while
 * changes made by setters are logged.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRWStringConcatenator.h"
#include "core/modRWCommon.h"
#include "fields/SharedFieldFixture.h"
#include "fields/panels/CRWSelectorItem.h"
#include "platform/server/CFormatObject.h"
#include "platform/server/CNodeBuilder.h"
#include "platform/xml/XMLDOMDocument.h"
#include "properties/modRWPropSets.h"
#include "tracking/RWCommandRecords.h"

namespace rw {
namespace {

// A new item "ITEM" of a loaded document, with the undo records it logs.
class SelectorItem : public test::SharedFields {
protected:
    SelectorItem() {
        item.Construct(*document, "ITEM", errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        // Drops whatever was recorded up to here, so that Records() in a test starts with the
        // test's own changes.
        Forget();
    }
    std::string Xml() {
        CRWStringConcatenator buffer;
        item.SaveToXML(buffer, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return buffer.GetString();
    }
    RWStatus Read(const std::string& text) {
        XMLDOMDocument xml;
        xml.Load(text);
        item.LoadFromXML(xml.DocumentElement(), errorInfo, status);
        return status;
    }

    CRWSelectorItem item;
};

TEST_F(SelectorItem, IsAnObjectOfItsOwnTypeWithTheDocumentsNextIDWhenGivenNone) {
    EXPECT_EQ(item.ID(), "ITEM");
    EXPECT_EQ(item.ObjectType(), RWObjectType::SelectorItem);
    EXPECT_FALSE(item.IsFieldContainer());
    CRWSelectorItem other;
    other.Construct(*document, "", errorInfo, status);
    EXPECT_EQ(other.ID().front(), 'R');
    EXPECT_NE(other.ID(), item.ID());
    EXPECT_EQ(other.FontName(), "Arial");
    EXPECT_EQ(other.FontSize(), 10);
    EXPECT_EQ(other.GradientColor(), 8421504);
}

TEST_F(SelectorItem, ABackColorEvenUnchangedMakesATransparentFillOpaqueInOneStep) {
    ASSERT_EQ(item.BackStyle(), 1);
    item.SetBackColor(item.BackColor());
    EXPECT_EQ(item.BackStyle(), 0);
    // The style goes first, from 1 to 0, and the colour is logged after it although its old and
    // new values are equal. Both belong to one step, so a single undo takes them back together.
    EXPECT_EQ(Records(), (std::vector<std::string>{"3:1>0", "2:16777215>16777215"}));
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(Notified().empty());
    Forget();
    item.SetBackColor(item.BackColor());  // now opaque: nothing to do
    EXPECT_TRUE(Records().empty());
}

TEST_F(SelectorItem, AGradientMakesTheFillAGradientInOneStep) {
    struct Case {
        int32_t propertyId;
        int32_t value;
    } cases[] = {{44, 255}, {45, 3}};
    for (const auto& test : cases) {
        // Each case starts again from style 0, since the one before leaves the style at 2 and the
        // expected record is "3:0>2".
        item.SetBackStyle(0);
        Forget();
        // Counted after the reset, so that the comparison below covers the one ChangeProperty()
        // call whatever went before it.
        const int32_t steps = Steps();
        item.ChangeProperty(test.propertyId, Variant(test.value), errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
        EXPECT_EQ(item.BackStyle(), 2);
        EXPECT_EQ(item.GetPropertyValue(test.propertyId).ToLong(), test.value);
        // One record is for the style and one for the property itself, with the style first.
        ASSERT_EQ(Records().size(), 2u);
        EXPECT_EQ(Records()[0], "3:0>2");
        EXPECT_EQ(Steps(), steps + 1);
        Forget();
        item.ChangeProperty(test.propertyId, Variant(test.value), errorInfo, status);
        EXPECT_TRUE(Records().empty()) << "unchanged under a gradient fill";
    }
}

TEST_F(SelectorItem, TheThreeDColoursFollowTheEffectUnlessItIsNone) {
    item.SetBackColor(0x336699);
    const auto colours = [&] {
        return std::vector<int32_t>{item.Border3DColorBottom(), item.Border3DColorLeft(), item.Border3DColorRight(),
                                    item.Border3DColorTop()};
    };
    item.SetBorder3DEffect(1);
    std::vector<int32_t> expected(4);
    // The expected colours come from the same back colour and effect that the item was given, in
    // the order bottom, left, right, top.
    RWGet3DBorders(0x336699, 1, expected[0], expected[1], expected[2], expected[3]);
    EXPECT_EQ(colours(), expected);
    // Four zeros would also match an item that had derived nothing, so the comparison above counts
    // only if the expected colours are not all zero.
    EXPECT_NE(expected, std::vector<int32_t>(4, 0));
    item.SetBorder3DEffect(0);
    // Effect 0 leaves the last derived colours standing instead of clearing them.
    EXPECT_EQ(colours(), expected);
}

TEST_F(SelectorItem, PlainSettersLogTheirChangeAndNothingElse) {
    item.SetFontName("Courier");
    // Setting the same name again must add no record, which is why property 37 appears once in the
    // list below.
    item.SetFontName("Courier");
    item.SetFontBold(true);
    item.SetBorderTopStyle(2);
    item.SetHorizontalAlignment(1);
    EXPECT_EQ(Records(), (std::vector<std::string>{"37:Arial>Courier", "34:False>True", "18:0>2", "61:0>1"}));
    EXPECT_TRUE(Notified().empty());
}

TEST_F(SelectorItem, ChangePropertyAndGetPropertyValueKnowOnlyTheItemsProperties) {
    // Property 57 is not one of the item's: the change is answered with Done but has no effect,
    // and reading it gives an empty variant.
    item.ChangeProperty(57, Variant(3), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_TRUE(item.GetPropertyValue(57).IsEmpty());
    item.ChangeProperty(5, Variant(3), errorInfo, status);  // a 3-D colour has no setter
    EXPECT_EQ(item.Border3DColorBottom(), 0);
    // The text "12" converts to a number and is taken, while "big" does not, so that call fails
    // and the size stays at 12.
    item.ChangeProperty(38, Variant("12"), errorInfo, status);
    EXPECT_EQ(item.FontSize(), 12);
    item.ChangeProperty(38, Variant("big"), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(item.FontSize(), 12);
    EXPECT_EQ(Records(), std::vector<std::string>{"38:10>12"});
}

TEST_F(SelectorItem, ANewItemWritesOnlyWhatDiffersFromTheXMLDefaults) {
    // A new item has a 3-D weight of 2 and a gradient colour of 8421504, where the XML defaults
    // are 0 and 16777215, so these two attributes are written and no others.
    EXPECT_EQ(Xml(), "<eSI aB3DW=\"2\" aGrC=\"8421504\"/>");
    // Missing attributes are read as their defaults, not left as they were: the weight drops from
    // 2 to 0, and afterwards there is nothing left to write.
    ASSERT_EQ(Read("<eSI/>"), RWStatus::Done);
    EXPECT_EQ(item.BackColor(), 16777215);
    EXPECT_EQ(item.BackStyle(), 1);
    EXPECT_EQ(item.Border3DWeight(), 0);
    EXPECT_EQ(item.GradientColor(), 16777215);
    EXPECT_EQ(Xml(), "<eSI/>");
}

TEST_F(SelectorItem, EveryAttributeComesBackAndABadOneChangesNothing) {
    // The values run from 1 to 17, so two mixed-up attributes would show in the text. The variant
    // breaks the run with 4 because 18 is refused.
    const std::string full =
        "<eSI aBC=\"1\" aBS=\"2\" aB3DCB=\"3\" aB3DCL=\"4\" aB3DCR=\"5\" aB3DCT=\"6\" aB3DE=\"7\" aB3DW=\"8\" "
        "aBBC=\"9\" aBBS=\"10\" aBLC=\"11\" aBLS=\"12\" aBRC=\"13\" aBRS=\"14\" aBTC=\"15\" aBTS=\"16\" aGrC=\"17\" "
        "aGrV=\"4\"/>";
    ASSERT_EQ(Read(full), RWStatus::Done);
    EXPECT_EQ(Xml(), full);
    // Not a number, and variants a format does not keep: a save would bring them back as another.
    for (const char* variant : {"x", "18", "-1", "6"}) {
        // The colour 5 is valid and differs from the stored 1, so the unchanged text shows that a
        // refused variant takes the good attribute before it down too.
        EXPECT_EQ(Read(std::string("<eSI aBC=\"5\" aGrV=\"") + variant + "\"/>"), RWStatus::Failed) << variant;
        EXPECT_EQ(Xml(), full) << variant;
    }
    EXPECT_TRUE(Records().empty());
}

TEST_F(SelectorItem, OnlyAGradientVariantAFormatKeepsIsTaken) {
    const std::string before = Xml();
    // The setter throws on a bad variant, whereas ChangeProperty() reports the same refusal
    // through its status.
    EXPECT_THROW(item.SetGradientVariant(6), RWError);
    for (const int32_t variant : {-1, 6, 18}) {
        item.ChangeProperty(45, Variant(variant), errorInfo, status);
        EXPECT_EQ(status, RWStatus::Failed) << variant;
    }
    EXPECT_EQ(Xml(), before);
    EXPECT_TRUE(Records().empty());
    // 5 is accepted where 6 was refused just above.
    item.ChangeProperty(45, Variant(5), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(item.GradientVariant(), 5);
}

TEST_F(SelectorItem, TheServerFormatCarriesFillAndBorders) {
    auto format = std::make_shared<server::CFormatObject>(builder.Server(), "F1");
    server::SetNamedProperty(*format, "FormattingBorder", "TopStyle", Variant(3));
    server::SetNamedProperty(*format, "FormattingBorder", "Border3DTopColor", Variant(77));
    server::SetNamedProperty(*format, "FormattingPatterns", "FillColor", Variant(0x112233));
    server::SetNamedProperty(*format, "FormattingPatterns", "FillStyle", Variant(0));
    item.LoadFromFormat(format, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(item.BorderTopStyle(), 3);
    EXPECT_EQ(item.BackColor(), 0x112233);
    EXPECT_EQ(item.BackStyle(), 0);
    EXPECT_EQ(item.Border3DColorTop(), 77);
    EXPECT_TRUE(Records().empty());

    // The format held 3 until now, so the 1 read back below can only have come from
    // SaveToFormat().
    item.SetBorderTopStyle(1);
    item.SaveToFormat(format, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    Variant written;
    ASSERT_TRUE(RWGetPropertyValue(RWGetPropertySet(format, "FormattingBorder"), "TopStyle", written));
    EXPECT_EQ(written.ToLong(), 1);

    // A null format is answered with Done, not with a failure.
    item.LoadFromFormat(nullptr, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
}

TEST_F(SelectorItem, TerminateTakesTheItemOutOfTheRegistryWhenAsked) {
    auto registered = std::make_shared<CRWSelectorItem>();
    registered->Construct(*document, "", errorInfo, status);
    // The item becomes a child of the strip here; once it has been taken out, the lookup below
    // answers 0.
    Register(registered, strip->ID());
    registered->Terminate(true);
    EXPECT_EQ(Storage().GetChildIndex(strip->ID(), registered->ID()), 0);
    registered->Terminate(true);  // again: nothing left to do
}

}  // namespace
}  // namespace rw
