/*
 * Checks line and shape fields as the host sees them, through the face and the kind's own
 * interface that Special leads to. Tests change a field by way of the face and compare the result
 * with the field object, the undo records and the group captions. Failures must arrive as a
 * ComError number, and 0 stands for a call that raised none. A property list runs inside one undo
 * group that has to be closed on success and on failure alike.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fields/SharedFieldFixture.h"
#include "fields/simple/CRWFieldKindFace.h"
#include "fields/simple/CRWFieldLine.h"
#include "fields/simple/CRWFieldShape.h"
#include "layout/CRWSubsectionFace.h"
#include "properties/CRWPropValues.h"
#include "reportwriting/IZEPRWFieldContainer.h"
#include "reportwriting/IZEPRWFieldLine.h"
#include "reportwriting/IZEPRWFieldShape.h"
#include "reportwriting/IZEPRWSubsection.h"
#include "support/ErrorOf.h"

namespace rw {
namespace {

using Texts = std::vector<std::string>;

// The host sees only ComErrors: any other failure fails the test.
int32_t ComErrorOf(auto&& call) { return test::ErrorOf<ComError>(call); }

// A property-value list of the host's own make.
class ForeignValues : public IZEPRWPropValues {
public:
    // Counts the pairs but throws them away, and GetIterator returns null. The list therefore
    // looks filled from outside while offering nothing to read, which suits a test where it must
    // be refused for its type.
    void Add(int32_t, const Variant&) override { ++count; }
    int32_t Count() override { return count; }
    std::shared_ptr<IZEPIterator> GetIterator() override { return nullptr; }
    int32_t count = 0;
};

class FieldKindFace : public test::SharedFields {
protected:
    // A horizontal line of width 1.
    std::shared_ptr<CRWFieldLine> Line() {
        // Width and height go straight into the record, since the height setter on the face would
        // apply the line's own extent rule.
        auto line = AddKind<CRWFieldLine>(RWFieldType::Line);
        data->SetWidth(line->RowIndex(), 1.0);
        data->SetHeight(line->RowIndex(), 0.0);
        return line;
    }
    // Builds the list class that the faces accept. Pairs keep the given order, which matters where
    // a list stops at its first bad pair.
    std::shared_ptr<CRWPropValues> Values(const std::vector<std::pair<int32_t, Variant>>& pairs) {
        auto values = std::make_shared<CRWPropValues>();
        for (const auto& [id, value] : pairs) values->Add(id, value, errorInfo, status);
        return values;
    }
    // The saved XML serves as a snapshot: equal text before and after a refused call shows that no
    // saved value moved.
    std::string Saved(CRWFieldKind& field) {
        CRWStringConcatenator buffer;
        buffer.Initialize(1000, errorInfo, status);
        EXPECT_EQ(field.SaveToXML(buffer, errorInfo), RWStatus::Done);
        return buffer.GetString();
    }
    const Texts& Captions() const { return services->manager->captions; }
};

TEST_F(FieldKindFace, OneObjectUnderEveryInterface) {
    auto line = Line();
    const auto face = line->Face();
    EXPECT_EQ(line->Face(), face);  // the same while the host holds it
    // The kind's interface leads back to the same face through FieldInfo, and asking a line for
    // the shape interface must give null rather than a wrong cast.
    const auto special = QueryInterface<IZEPRWFieldLine>(face->Special());
    ASSERT_TRUE(special);
    EXPECT_EQ(special->FieldInfo(), face);
    EXPECT_FALSE(QueryInterface<IZEPRWFieldShape>(face->Special()));
    const auto object = QueryInterface<IZEPRWObject>(face);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Type(), ZEPRWObjectType::Field);
    EXPECT_EQ(object->ID(), line->ID());
    EXPECT_EQ(face->ID(), line->ID());
    EXPECT_EQ(face->FieldType(), 4);
    EXPECT_EQ(line->ObjectType(), RWObjectType::Field);
    EXPECT_FALSE(line->IsFieldContainer());

    auto shape = AddKind<CRWFieldShape>(RWFieldType::Shape);
    const auto shapeFace = QueryInterface<IZEPRWFieldShape>(shape->Face()->Special());
    ASSERT_TRUE(shapeFace);
    EXPECT_EQ(shapeFace->FieldInfo()->FieldType(), 8);
    EXPECT_EQ(IZEPRWField::IID, "{80D6B3FC-38B8-4C61-B7E6-D5FA2BBE94AC}");
}

TEST_F(FieldKindFace, TheHostReachesTheKindsOwnMembers) {
    auto line = Line();
    const auto face = line->Face();
    // The line's own extent rule applies: a horizontal line keeps its height 0.
    face->SetHeight(2.0);
    EXPECT_EQ(face->Height(), 0.0);
    // Resize applies the width, and the length survives the change of orientation that follows:
    // width 4 before, LineLength 4 after.
    face->Resize(4.0, 1.0);
    EXPECT_EQ(face->Width(), 4.0);
    const auto lineFace = QueryInterface<IZEPRWFieldLine>(face->Special());
    lineFace->SetLineOrientation(1);
    EXPECT_EQ(lineFace->LineLength(), 4.0);
    // No support check from the kind's interface: a style not offered is stored.
    lineFace->SetLineStyle(0);
    EXPECT_EQ(line->LineStyle(), 0);

    auto shape = AddKind<CRWFieldShape>(RWFieldType::Shape);
    // The flag is set in the record first, so the setter has a true value to turn off. Neither
    // that call nor SetBackStyle raises an error, yet both leave the old value in place, so the
    // host has to read back to know.
    data->SetRoundedCorners(shape->RowIndex(), true);
    const auto shapeField = shape->Face();
    const auto shapeFace = QueryInterface<IZEPRWFieldShape>(shapeField->Special());
    shapeFace->SetRoundedCorners(false);
    EXPECT_TRUE(shapeFace->RoundedCorners());
    shapeField->SetBackStyle(1);
    EXPECT_EQ(shapeField->BackStyle(), 0);
    // A shape's line colour is visible through the face as the left border colour, so the two
    // interfaces share one value.
    shapeFace->SetLineColor(255);
    EXPECT_EQ(shapeField->BorderLeftColor(), 255);
    // Too large a radius is cut to the upper limit instead of being refused: 30 becomes 20.
    shapeFace->SetRoundedCornerRadius(30);
    EXPECT_EQ(shapeFace->RoundedCornerRadius(), 20);
}

TEST_F(FieldKindFace, PlaceContainerAndSubsection) {
    auto line = Line();
    const auto face = line->Face();
    face->Move(0.5, 0.25);
    EXPECT_EQ(face->AbsoluteLeft(), 0.5);
    EXPECT_EQ(face->AbsoluteTop(), 0.25);
    // The strip is both the container and the subsection here. The casts pick the matching
    // interface of its one face, because the two calls return different pointer types.
    EXPECT_EQ(face->Container(), std::static_pointer_cast<IZEPRWFieldContainer>(strip->Face()));
    EXPECT_EQ(face->Subsection(), std::static_pointer_cast<IZEPRWSubsection>(strip->Face()));
}

TEST_F(FieldKindFace, FailuresReachTheHostAsComErrors) {
    auto line = Line();
    const auto face = line->Face();
    // Text that cannot be converted gives 13, and an id the line does not have gives no error.
    // None of the three calls may leave an undo record.
    EXPECT_EQ(ComErrorOf([&] { face->ChangeProperty(77, Variant("thick")); }), 13);
    EXPECT_EQ(ComErrorOf([&] { face->ChangeProperty(70, Variant("left")); }), 13);
    EXPECT_EQ(ComErrorOf([&] { face->ChangeProperty(57, Variant(2.0)); }), 0);  // not a line's: ignored
    EXPECT_TRUE(Records().empty());

    // The face is taken before the removal, so the host still holds a live object whose field is
    // gone.
    Storage().Remove(line->ID(), errorInfo, status);
    Forget();
    // The face of a removed field refuses as a face whose object is gone does, getters too.
    EXPECT_EQ(ComErrorOf([&] { face->SetName("gone"); }), 91);
    EXPECT_EQ(ComErrorOf([&] { face->Name(); }), 91);
    // Only some ComError is required here, as the call goes through Special and QueryInterface
    // before it reaches the setter.
    EXPECT_NE(ComErrorOf([&] { QueryInterface<IZEPRWFieldLine>(face->Special())->SetLineColor(3); }), 0);
    EXPECT_TRUE(Records().empty());
}

TEST_F(FieldKindFace, APropertyListIsOneClosedStepThatStopsAtTheFirstBadPair) {
    auto line = Line();
    const auto face = line->Face();
    // The third pair cannot be converted. The two before it stay applied and recorded, and the two
    // after it are never reached, so the length stays 1 rather than 9 and the left edge stays 0.
    const auto values = Values({{72, Variant(int32_t{5})},
                                {77, Variant(int32_t{3})},
                                {76, Variant("dotted")},
                                {73, Variant(9.0)},
                                {70, Variant(1.0)}});
    const int32_t steps = Steps();
    EXPECT_EQ(ComErrorOf([&] { face->ChangeProperties(values); }), 13);
    EXPECT_EQ(line->LineColor(), 5);
    EXPECT_EQ(line->LineWeight(), 3);
    EXPECT_EQ(line->LineLength(), 1.0);
    EXPECT_EQ(line->Left(), 0.0);
    EXPECT_EQ(Records(), (Texts{"72:0>5", "77:0>3"}));
    // The list counts as one step although it failed halfway, and no group is left open. An open
    // group would swallow whatever the host changes next.
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(services->manager->openGroups, 0);
    EXPECT_EQ(Captions().back(), "Change Properties");

    // An empty list opens and closes one group; a caption given is used as it stands.
    face->ChangeProperties2(Values({}), "Widen");
    EXPECT_EQ(Captions().back(), "Widen");
    EXPECT_EQ(services->manager->openGroups, 0);
    // An empty caption falls back to the default text, the same one ChangeProperties uses.
    face->ChangeProperties2(Values({{73, Variant(2.0)}}), "");
    EXPECT_EQ(Captions().back(), "Change Properties");
    EXPECT_EQ(line->LineLength(), 2.0);
}

TEST_F(FieldKindFace, AForeignListIsRefusedBeforeAnythingChanges) {
    auto line = Line();
    const auto face = line->Face();
    auto foreign = std::make_shared<ForeignValues>();
    foreign->Add(72, Variant(int32_t{5}));
    const std::string before = Saved(*line);
    // The group count is taken before the calls because refusal has to come before a group is
    // opened. Otherwise the host would find an empty undo step for a list that was never applied.
    // A foreign list gives 13 and a null one 91.
    const size_t groups = Captions().size();
    EXPECT_EQ(ComErrorOf([&] { face->ChangeProperties(foreign); }), 13);
    EXPECT_EQ(ComErrorOf([&] { face->ChangeProperties2(nullptr, "x"); }), 91);
    EXPECT_EQ(Saved(*line), before);
    EXPECT_EQ(Captions().size(), groups);
    EXPECT_TRUE(Records().empty());
}

}  // namespace
}  // namespace rw
