/*
 * Tests the faces through which callers reach sections and strips: each test changes or reads
 * something through a face and compares it with the object behind it. Unknown IDs, bad values and
 * a document that is gone are expected to raise ComError, with null results where a lookup merely
 * finds nothing.
 */
#include <gtest/gtest.h>

#include "layout/BandsFixture.h"
#include "layout/CRWSectionFace.h"
#include "layout/CRWSubsectionFace.h"
#include "layout/CRWSubsectionsFace.h"
#include "reportwriting/IZEPRWFieldContainer.h"
#include "reportwriting/IZEPRWSubsections.h"

namespace rw::test {
namespace {

class BandFaces : public Bands {
protected:
    BandFaces() {
        detail = DetailWith(2);
        Forget();
    }
    std::shared_ptr<CRWSection> detail;
};

TEST_F(BandFaces, ASectionOutsideALevelHasNoGroupID) {
    const auto face = detail->Face();
    // Asking twice must give the same face object, so callers can compare faces by pointer.
    EXPECT_EQ(face, detail->Face());
    EXPECT_EQ(face->GroupID(), "");
    EXPECT_EQ(face->SectionType(), 2);
    EXPECT_EQ(face->Type(), ZEPRWObjectType::Section);
    auto level = std::make_shared<TestGroup>("G1");
    // The level goes into the storage first, because the section is then registered under its ID.
    Register(level, layout->ID());
    EXPECT_EQ(AddSection(RWSectionType::GroupHeader, level->ID(), nullptr)->Face()->GroupID(), "G1");
}

TEST_F(BandFaces, TheStripsAreAddedWalkedAndRemovedThroughTheirFaces) {
    const auto strips = detail->Face()->Subsections();
    const auto added = strips->AddAfter(Strip(*detail, 1)->ID());
    EXPECT_EQ(strips->Count(), 3);
    EXPECT_EQ(strips->Item(added->ID()), added);
    EXPECT_EQ(added->Section(), detail->Face());
    const auto walk = strips->GetIterator();
    std::vector<std::string> ids;
    while (walk->MoveNext()) ids.push_back(QueryInterface<IZEPRWSubsection>(walk->Current())->ID());
    EXPECT_EQ(ids, StripIDs(*detail));
    // A lookup of an unknown ID gives null, whereas removing it or inserting next to it raises.
    EXPECT_EQ(strips->Item("nothing"), nullptr);
    EXPECT_THROW(strips->Remove("nothing"), ComError);
    EXPECT_THROW(strips->AddBefore("nothing"), ComError);
    strips->Remove(added->ID());
    EXPECT_EQ(strips->Count(), 2);
}

TEST_F(BandFaces, ABadValueRaisesAndKeepsTheOldOne) {
    const auto strip = Strip(*detail, 1)->Face();
    const double height = strip->Height();
    EXPECT_THROW(strip->ChangeProperty(57, Variant("tall")), ComError);
    EXPECT_EQ(strip->Height(), height);
    strip->SetWidth(2.5);
    EXPECT_EQ(Strip(*detail, 1)->Width(), 2.5);
    const auto container = std::dynamic_pointer_cast<IZEPRWFieldContainer>(strip);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->ObjectType(), 5);
    // The strips were built without fields, so the first step of the iterator already fails and
    // there is no item 1 in the z-order.
    EXPECT_FALSE(container->GetIterator()->MoveNext());
    EXPECT_THROW(strip->ZOrderItem(1), ComError);
}

TEST_F(BandFaces, AFaceOutlivingItsDocumentRaises) {
    // Both faces must be fetched before the resets. Afterwards Represented still answers, with
    // null, while reading a property raises.
    const auto strip = Strip(*detail, 1)->Face();
    const auto section = detail->Face();
    detail.reset();
    face.reset();
    document.reset();
    EXPECT_EQ(strip->Represented(), nullptr);
    EXPECT_THROW(strip->ID(), ComError);
    EXPECT_THROW(section->Name(), ComError);
}

}  // namespace
}  // namespace rw::test
