/*
 * Gathers, for each kind of object a document hands out, the calls a host could make on a kept
 * face, then takes away the object or the whole document and runs them. Functions named after the
 * kinds build the lists, largely through local macros that expect variables called face and
 * members. The fixture pairs each list with the way to remove its object, and the parameter table
 * at the end runs two tests per kind. A list must be built while its object lives, since building
 * it asks for further faces and IDs.
 */
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fields/CRWFields.h"
#include "fields/CRWFieldsFace.h"
#include "platform/desktop/CMessageBox.h"
#include "reportwriting/IMessageBox.h"
#include "reportwriting/IZEPRWDerivedMetrics.h"
#include "reportwriting/IZEPRWFieldContainer.h"
#include "reportwriting/IZEPRWFieldHTML.h"
#include "reportwriting/IZEPRWObject.h"
#include "reportwriting/ZEPRWFactory.h"
#include "support/ErrorOf.h"
#include "support/HostDocument.h"

// Faces the host keeps past their objects: once the object was removed, and again once its
// document is gone, every member answers its failure (91), and nothing of the old object is read
// or changed. Run under AddressSanitizer, this is also where freed memory would show.
namespace rw::test {
namespace {

// One member of a face, called with arguments it would take while the object lives.
struct Member {
    // Shown in the trace of a failure, so it is the member's own name, or "Set" and the name for a
    // let.
    std::string name;
    std::function<void()> call;
    bool raises;  // a ComError 91; otherwise `call` checks the failure value it answers
};
using Members = std::vector<Member>;

// For members that must raise; the call needs no checks of its own, because ExpectEachFails
// compares the error number.
Member Raises(std::string name, std::function<void()> call) { return {std::move(name), std::move(call), true}; }
// For members that answer a failure value, or the same value dead or alive. The call must hold its
// own expectations, because outside it only the absence of an exception is checked.
Member Answers(std::string name, std::function<void()> call) { return {std::move(name), std::move(call), false}; }

// Serves the calls the macros cannot write, such as those with several arguments or with a check
// of the answer.
void Append(Members& to, Members more) {
    for (auto& member : more) to.push_back(std::move(member));
}

// Fails the test for every member that does not answer its failure.
void ExpectEachFails(const Members& members) {
    // Neither branch stops at a failure, so one run names every member that misbehaves.
    for (const Member& member : members) {
        SCOPED_TRACE(member.name);
        if (member.raises) {
            // A member that returns normally gives a number other than 91 and fails here just like
            // one that raises the wrong error.
            EXPECT_EQ(ErrorOf<ComError>(member.call), 91);
        } else {
            // An exception of any type fails the member; what it answers is checked within the
            // call.
            EXPECT_NO_THROW(member.call());
        }
    }
}

// The checks of a status member: status 3 with error information 91.
void ExpectFailedWith91(RWStatus status, const ErrorInfoPtr& errorInfo) {
    EXPECT_EQ(status, RWStatus::Failed);
    // Leaves this function when there is no error information, so the number is never asked of a
    // null pointer.
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), 91);
}

// A set with the single property 2 at 255, the same pair the single-property calls use. It is made
// by the factory at the moment of each call, so it does not depend on the document that may be
// gone by then.
std::shared_ptr<IZEPRWPropValues> SomeValues() {
    auto values = ZEPRWFactory::Create()->NewZEPRWPropValues();
    values->Add(2, Variant(int32_t{255}));
    return values;
}

// Adds a get and its let, with the let given an empty value of the type: for double and Top that
// is Top() and SetTop(0.0). Each closure copies the face, which keeps the face itself alive after
// its object has gone.
#define RW_TEST_PAIR(Type, Name)                                          \
    members.push_back(Raises(#Name, [face] { face->Name(); }));          \
    members.push_back(Raises("Set" #Name, [face] { face->Set##Name(Type{}); }));
// The type is not used; it is there so that this macro fits the same lists as the pair macro.
// Commands without arguments, such as BringForward, are entered the same way with void.
#define RW_TEST_GET(Type, Name) members.push_back(Raises(#Name, [face] { face->Name(); }));
// For lists that also give the let's argument type. A type such as const std::string& is stripped
// to std::string first, because an empty value cannot be made of a reference in the way the let
// needs.
#define RW_TEST_MEMBER(Type, Argument, Name) RW_TEST_PAIR(std::decay_t<Argument>, Name)

Members FieldMembers(const std::shared_ptr<IZEPRWField>& face) {
    Members members;
    // The lists named in capitals apply the given macro to each of their entries, so a property
    // added to one of them is tested here without a change. The members outside the lists follow
    // one by one.
    RW_ZEPRW_FIELD_PROPERTIES(RW_TEST_PAIR)
    RW_ZEPRW_FIELD_READINGS(RW_TEST_GET)
    RW_TEST_GET(double, AbsoluteLeft)
    RW_TEST_GET(double, AbsoluteTop)
    RW_TEST_GET(void, BringForward)
    RW_TEST_GET(void, BringToFront)
    RW_TEST_GET(void, SendBackward)
    RW_TEST_GET(void, SendToBack)
    RW_TEST_GET(std::shared_ptr<IZEPRWFieldContainer>, Container)
    RW_TEST_GET(int32_t, FieldType)
    RW_TEST_GET(std::shared_ptr<IZEPRWSubsection>, Subsection)
    Append(members, {Raises("ChangeProperties", [face] { face->ChangeProperties(SomeValues()); }),
                     Raises("ChangeProperties2", [face] { face->ChangeProperties2(SomeValues(), "caption"); }),
                     Raises("ChangeProperty", [face] { face->ChangeProperty(2, Variant(int32_t{255})); }),
                     Raises("Move", [face] { face->Move(0.5, 0.5); }),
                     Raises("Resize", [face] { face->Resize(0.5, 0.5); }),
                     // Asking the face for its kind's interface is no member of the field.
                     Answers("Special", [face] { EXPECT_EQ(QueryInterface<IZEPRWField>(face->Special()), face); }),
                     Answers("Type", [face] {
                         // The kind is a fixed answer of the face and needs no living field, so it
                         // must stay the same and raise nothing.
                         EXPECT_EQ(QueryInterface<IZEPRWObject>(face)->Type(), ZEPRWObjectType::Field);
                     })});
    return members;
}

template <class Kind>
Members KindMembers(const std::shared_ptr<Kind>& kind, void (*own)(const std::shared_ptr<Kind>&, Members&)) {
    // The common face is fetched here, while the field is alive, and its members go first. What
    // the kind adds is appended by the function passed in, which leaves the common list in one
    // place for all kinds.
    Members members = FieldMembers(kind->FieldInfo());
    own(kind, members);
    return members;
}

// The functions from here to the selector add only what their kind has beyond the common field
// members, and each is handed to KindMembers by address, so they share one signature.
void TextMembers(const std::shared_ptr<IZEPRWFieldText>& face, Members& members) {
    RW_ZEPRW_FIELD_TEXT_MEMBERS(RW_TEST_MEMBER)
    RW_TEST_PAIR(int32_t, TextDirection)
    RW_TEST_PAIR(bool, WordWrap)
}

void LineMembers(const std::shared_ptr<IZEPRWFieldLine>& face, Members& members) {
    RW_TEST_PAIR(int32_t, LineColor)
    RW_TEST_PAIR(double, LineLength)
    RW_TEST_PAIR(int32_t, LineLengthMode)
    RW_TEST_PAIR(int32_t, LineOrientation)
    RW_TEST_PAIR(int32_t, LineStyle)
    RW_TEST_PAIR(int32_t, LineWeight)
}

// RoundedCorners is entered as a get alone, because its let does not raise like the others and has
// an entry of its own at the end.
void ShapeMembers(const std::shared_ptr<IZEPRWFieldShape>& face, Members& members) {
    RW_TEST_PAIR(int32_t, LineColor)
    RW_TEST_PAIR(int32_t, LineStyle)
    RW_TEST_PAIR(int32_t, LineWeight)
    RW_TEST_PAIR(int32_t, RoundedCornerRadius)
    RW_TEST_GET(bool, RoundedCorners)
    RW_TEST_PAIR(bool, RoundedCornersOnTopOnly)
    // The host cannot set the corners: the let does nothing for any shape.
    members.push_back(Answers("SetRoundedCorners", [face] { face->SetRoundedCorners(true); }));
}

// The last two entries are commands. They too must fail before doing any work, since there is no
// image left to resize or to choose a source for.
void ImageMembers(const std::shared_ptr<IZEPRWFieldImage>& face, Members& members) {
    RW_TEST_PAIR(std::string, Hyperlink)
    RW_TEST_PAIR(std::string, ImageSource)
    RW_TEST_PAIR(bool, IsHyperlink)
    RW_TEST_PAIR(bool, LockAspectRatio)
    RW_TEST_PAIR(bool, OpenInNewWindow)
    RW_TEST_GET(PictureDispPtr, Picture)
    RW_TEST_GET(double, PictureHeight)
    RW_TEST_GET(double, PictureWidth)
    RW_TEST_GET(void, RestoreSize)
    RW_TEST_GET(void, SelectImageSource)
}

// SetDataSource and PopulateTemplate get null here: the missing object must be noticed first, so
// the answer is 91 whatever the argument.
void GridGraphMembers(const std::shared_ptr<IZEPRWFieldGridGraph>& face, Members& members) {
    RW_ZEPRW_GRID_GRAPH_GRID_MEMBERS(RW_TEST_MEMBER)
    RW_ZEPRW_GRID_GRAPH_VIEW_MEMBERS(RW_TEST_MEMBER)
    RW_ZEPRW_GRID_GRAPH_TITLE_MEMBERS(RW_TEST_MEMBER)
    RW_TEST_PAIR(std::shared_ptr<IServerObject>, AutoStyle)
    RW_TEST_GET(std::shared_ptr<IDataSourceHandle>, DataSource)
    RW_TEST_GET(std::string, DataSourceID)
    RW_TEST_GET(std::shared_ptr<IZEPRWFieldsCollection>, GetValidSDPs)
    RW_TEST_GET(std::shared_ptr<IServerObject>, Template)
    RW_TEST_GET(std::string, TemplateID)
    RW_TEST_GET(std::string, TemplateName)
    RW_TEST_GET(std::string, TemplateNodeKey)
    Append(members, {Raises("SetDataSource", [face] { face->SetDataSource(nullptr); }),
                     Raises("PopulateTemplate", [face] { face->PopulateTemplate(nullptr, 0); })});
}

void HTMLMembers(const std::shared_ptr<IZEPRWFieldHTML>& face, Members& members) {
    RW_ZEPRW_FIELD_HTML_MEMBERS(RW_TEST_MEMBER)
}

// The members a panel and a panel stack share as field containers.
void ContainerMembers(const std::shared_ptr<IZEPRWFieldContainer>& face, Members& members) {
    // These are entered as gets only. The face passed in must have been obtained while the panel
    // or stack was alive, which both callers do as they build their lists.
    RW_TEST_GET(int32_t, BackColor)
    RW_TEST_GET(int32_t, BackStyle)
    RW_TEST_GET(UnknownPtr, Fields)
    RW_TEST_GET(std::shared_ptr<IZEPIterator>, GetIterator)
    RW_TEST_GET(int32_t, GradientColor)
    RW_TEST_GET(int32_t, GradientVariant)
    RW_TEST_GET(double, Height)
    RW_TEST_GET(std::string, ID)
    RW_TEST_GET(double, Left)
    RW_TEST_GET(std::shared_ptr<IZEPRWSection>, Section)
    RW_TEST_GET(std::shared_ptr<IZEPRWSubsection>, Subsection)
    RW_TEST_GET(double, Top)
    RW_TEST_GET(double, Width)
    members.push_back(Answers("ObjectType", [face] { EXPECT_EQ(face->ObjectType(), 1); }));
}

void PanelMembers(const std::shared_ptr<IZEPRWFieldPanel>& face, Members& members) {
    RW_TEST_GET(UnknownPtr, Fields)
    members.push_back(Raises("ZOrderItem", [face] { face->ZOrderItem(1); }));
    // The same panel is tried under its second interface too, as a host may have kept either one.
    ContainerMembers(QueryInterface<IZEPRWFieldContainer>(face), members);
}

// Besides its own properties the stack goes through the container members it shares with a panel,
// under the container interface.
void StackMembers(const std::shared_ptr<IZEPRWFieldPanelStack>& face, Members& members) {
    RW_ZEPRW_PANEL_STACK_PROPERTIES(RW_TEST_PAIR)
    RW_TEST_GET(std::shared_ptr<IZEPRWPanels>, Panels)
    ContainerMembers(QueryInterface<IZEPRWFieldContainer>(face), members);
}

// The selector's members come in several lists, so each of them has to be named here to be
// covered.
void SelectorMembers(const std::shared_ptr<IZEPRWFieldSelector>& face, Members& members) {
    RW_ZEPRW_FONT_MEMBERS(RW_TEST_MEMBER)
    RW_ZEPRW_SELECTOR_FIRST(RW_TEST_MEMBER)
    RW_ZEPRW_SELECTOR_SECOND(RW_TEST_MEMBER)
    RW_ZEPRW_SELECTOR_LAST(RW_TEST_MEMBER)
    RW_TEST_PAIR(std::shared_ptr<IServerObject>, SelectorSource)
    RW_TEST_GET(std::shared_ptr<IZEPRWFieldsCollection>, GetDomain)
    RW_TEST_GET(std::shared_ptr<IZEPRWSelectorTargets>, SelectorTargets)
    // The library gives selectors no items, alive or not.
    members.push_back(Answers("SelectorItem", [face] { EXPECT_EQ(face->SelectorItem(0), nullptr); }));
}

Members SelectorTargetsMembers(const std::shared_ptr<IZEPRWSelectorTargets>& face) {
    Members members;
    // Clear, like Add and Remove further down, would change the selector's targets if it still
    // reached them; the test's comparison of the saved document would show that.
    RW_TEST_GET(void, Clear)
    RW_TEST_GET(int32_t, Count)
    RW_TEST_GET(std::shared_ptr<IZEPIterator>, GetIterator)
    RW_TEST_GET(std::string, Text)
    Append(members, {Raises("Add", [face] { face->Add("R1"); }), Raises("Exists", [face] { face->Exists("R1"); }),
                     Raises("Remove", [face] { face->Remove("R1"); })});
    return members;
}

// The server object is passed in separately and held by the closures, so the lookups still have a
// live object to ask about when the dataset itself is gone.
Members DatasetMembers(const std::shared_ptr<IZEPRWDataset>& face, const std::shared_ptr<IServerObject>& object) {
    Members members;
    RW_TEST_GET(std::shared_ptr<IZEPRWDerivedMetrics>, DerivedMetrics)
    RW_TEST_PAIR(int32_t, JoinBehavior)
    RW_TEST_GET(std::string, ID)
    RW_TEST_GET(std::shared_ptr<IServerObject>, Object)
    // The lookups report the failure and answer what they had.
    Append(members, {Answers("Exists", [=] { EXPECT_FALSE(face->Exists(object)); }),
                     Answers("GetAlias", [=] { EXPECT_EQ(face->GetAlias(object), ""); }),
                     Answers("GetText", [=] { EXPECT_EQ(face->GetText(object, true), object->Name()); })});
    return members;
}

Members DerivedMetricsMembers(const std::shared_ptr<IZEPRWDerivedMetrics>& face) {
    // Wraps a member that returns a status. Each call starts with empty error information, and the
    // check takes it by reference, so it sees what the member filled in regardless of the order in
    // which the two arguments are evaluated.
    const auto status = [](auto call) {
        return [call] {
            ErrorInfoPtr errorInfo;
            ExpectFailedWith91(call(errorInfo), errorInfo);
        };
    };
    // Count and Item have no way to hand back error information, so they answer 0 and null. The
    // members that change something return a status and go through the wrapper.
    return {Answers("Count", [face] { EXPECT_EQ(face->Count(), 0); }),
            Answers("Item", [face] { EXPECT_EQ(face->Item(Variant(int32_t{1})), nullptr); }),
            Answers("Add", status([face](ErrorInfoPtr& info) { return face->Add(Variant(), info); })),
            Answers("AddSummaryMetric",
                    status([face](ErrorInfoPtr& info) { return face->AddSummaryMetric(12, "M1", info); })),
            Answers("Edit", status([face](ErrorInfoPtr& info) { return face->Edit("M1", info); })),
            Answers("Remove", status([face](ErrorInfoPtr& info) { return face->Remove("M1", info); }))};
}

Members LayoutMembers(const std::shared_ptr<IZEPRWLayout>& face) {
    Members members;
    RW_TEST_GET(bool, CanShowDetailPropertiesDialog)
    RW_TEST_GET(std::shared_ptr<IZEPRWDataset>, DefaultDataset)
    RW_TEST_GET(std::shared_ptr<IZEPRWGroups>, Groups)
    RW_TEST_GET(std::string, ID)
    RW_TEST_GET(std::shared_ptr<IZEPRWSection>, PageFooter)
    RW_TEST_GET(std::shared_ptr<IZEPRWSection>, PageHeader)
    RW_TEST_GET(std::shared_ptr<IZEPRWLayoutProperties>, Properties)
    RW_TEST_GET(std::shared_ptr<IZEPRWLayoutSections>, Sections)
    RW_TEST_GET(std::shared_ptr<IZEPRWLayoutSubsections>, Subsections)
    const auto dialog = [face](auto show) {
        // The wrapper holds the face and passes the layout in by reference, so the small functions
        // in the list below need to capture nothing. No dialog may open: each must come back at
        // once with the failed status.
        return [face, show] {
            ErrorInfoPtr errorInfo;
            ExpectFailedWith91(show(*face, errorInfo), errorInfo);
        };
    };
    // A layout fails in three ways, and each entry states its own: some members raise, some answer
    // false or do nothing that the caller can see, and the dialogs return a status with error 91.
    Append(members,
           {Raises("ApplyAutostyle", [face] { face->ApplyAutostyle(nullptr, Variant()); }),
            Raises("GetAutoTextFromCode", [face] { face->GetAutoTextFromCode(1); }),
            // The setter reports its failure and raises nothing.
            Answers("SetDefaultDataset", [face] { face->SetDefaultDataset(nullptr); }),
            Answers("CanShowHyperlinkEditor", [face] { EXPECT_FALSE(face->CanShowHyperlinkEditor()); }),
            Answers("HasInvalidObjects", [face] { EXPECT_FALSE(face->HasInvalidObjects()); }),
            Answers("ShowDetailPropertiesDialog",
                    dialog([](IZEPRWLayout& l, ErrorInfoPtr& i) { return l.ShowDetailPropertiesDialog(i); })),
            Answers("ShowDetailPropertiesDialog2",
                    dialog([](IZEPRWLayout& l, ErrorInfoPtr& i) { return l.ShowDetailPropertiesDialog2("c", i); })),
            Answers("ShowGroupPropertiesDialog",
                    dialog([](IZEPRWLayout& l, ErrorInfoPtr& i) { return l.ShowGroupPropertiesDialog("R1", i); })),
            Answers("ShowGroupPropertiesDialog2", dialog([](IZEPRWLayout& l, ErrorInfoPtr& i) {
                        return l.ShowGroupPropertiesDialog2("R1", "c", i);
                    })),
            Answers("ShowHTMLEditor", dialog([](IZEPRWLayout& l, ErrorInfoPtr& i) { return l.ShowHTMLEditor(i); })),
            Answers("ShowHyperlinkEditor",
                    dialog([](IZEPRWLayout& l, ErrorInfoPtr& i) { return l.ShowHyperlinkEditor(i); })),
            Answers("ShowHyperlinkEditor2", dialog([](IZEPRWLayout& l, ErrorInfoPtr& i) {
                        // The editor hands its results back through these arguments. They only
                        // need to exist for the call; what they hold after the failure is not
                        // checked.
                        std::string link, links, text;
                        bool isLink = false, newWindow = false;
                        return l.ShowHyperlinkEditor2(link, links, isLink, newWindow, text, i);
                    })),
            Answers("ShowPageSetupDialog",
                    dialog([](IZEPRWLayout& l, ErrorInfoPtr& i) { return l.ShowPageSetupDialog("c", i); })),
            Answers("ShowSectionsDialog",
                    dialog([](IZEPRWLayout& l, ErrorInfoPtr& i) { return l.ShowSectionsDialog("c", i); })),
            Answers("ShowSelectorDialog",
                    dialog([](IZEPRWLayout& l, ErrorInfoPtr& i) { return l.ShowSelectorDialog("c", i); })),
            Answers("ShowSortingDialog",
                    dialog([](IZEPRWLayout& l, ErrorInfoPtr& i) { return l.ShowSortingDialog("c", i); }))});
    return members;
}

Members SectionMembers(const std::shared_ptr<IZEPRWSection>& face) {
    Members members;
    // Expanded is the one property of a section tried with a let; the rest are read only here.
    RW_TEST_PAIR(bool, Expanded)
    RW_TEST_GET(std::string, GroupID)
    RW_TEST_GET(std::string, ID)
    RW_TEST_GET(bool, IsShared)
    RW_TEST_GET(UnknownPtr, Layout)
    RW_TEST_GET(std::string, Name)
    RW_TEST_GET(int32_t, SectionType)
    RW_TEST_GET(std::shared_ptr<IZEPRWSubsections>, Subsections)
    return members;
}

Members SubsectionMembers(const std::shared_ptr<IZEPRWSubsection>& face) {
    Members members;
    // A strip's properties are written out one by one, so a property added to the interface has to
    // be added here by hand.
    RW_TEST_PAIR(int32_t, BackColor)
    RW_TEST_PAIR(int32_t, BackStyle)
    RW_TEST_PAIR(bool, CanGrowHeight)
    RW_TEST_PAIR(bool, CanGrowWidth)
    RW_TEST_PAIR(bool, CanShrinkHeight)
    RW_TEST_PAIR(bool, CanShrinkWidth)
    RW_TEST_PAIR(int32_t, ForceNewPage)
    RW_TEST_PAIR(int32_t, GradientColor)
    RW_TEST_PAIR(int32_t, GradientVariant)
    RW_TEST_PAIR(double, Height)
    RW_TEST_PAIR(bool, HideIfEmpty)
    RW_TEST_PAIR(bool, KeepTogether)
    RW_TEST_PAIR(double, MaxHeight)
    RW_TEST_PAIR(double, MaxWidth)
    RW_TEST_PAIR(bool, RepeatHorizontally)
    RW_TEST_PAIR(bool, RepeatSection)
    RW_TEST_PAIR(bool, ShowInHTMLViewMode)
    RW_TEST_PAIR(std::string, Tooltip)
    RW_TEST_PAIR(bool, Visible)
    RW_TEST_PAIR(double, Width)
    RW_TEST_GET(UnknownPtr, Fields)
    RW_TEST_GET(UnknownPtr, Group)
    RW_TEST_GET(std::string, ID)
    RW_TEST_GET(UnknownPtr, Layout)
    RW_TEST_GET(std::string, Name)
    RW_TEST_GET(bool, RenderHorizontally)
    RW_TEST_GET(std::shared_ptr<IZEPRWSection>, Section)
    RW_TEST_GET(UnknownPtr, Thresholds)
    const auto container = QueryInterface<IZEPRWFieldContainer>(face);
    // The entries that use the container go through the strip's second interface, which was asked
    // for just above while the strip was alive.
    Append(members, {Raises("ChangeProperties", [face] { face->ChangeProperties(SomeValues(), "caption"); }),
                     Raises("ChangeProperty", [face] { face->ChangeProperty(2, Variant(int32_t{255})); }),
                     Raises("ZOrderItem", [face] { face->ZOrderItem(1); }),
                     Raises("GetIterator", [container] { container->GetIterator(); }),
                     Raises("Subsection", [container] { container->Subsection(); }),
                     // A strip's place and kind are the same for every strip.
                     Answers("Left", [container] { EXPECT_EQ(container->Left(), 0.0); }),
                     Answers("Top", [container] { EXPECT_EQ(container->Top(), 0.0); }),
                     Answers("ObjectType", [container] { EXPECT_EQ(container->ObjectType(), 5); })});
    return members;
}

// Child, Next and the section members would lead from a dead level to other objects, so they must
// raise instead of handing out a neighbour.
Members GroupMembers(const std::shared_ptr<IZEPRWGroup>& face) {
    Members members;
    RW_TEST_GET(std::string, Caption)
    RW_TEST_GET(std::shared_ptr<IZEPRWGroup>, Child)
    RW_TEST_GET(std::shared_ptr<IZEPRWSection>, Detail)
    RW_TEST_GET(std::shared_ptr<IZEPRWSection>, DetailFooter)
    RW_TEST_GET(std::shared_ptr<IZEPRWSection>, DetailHeader)
    RW_TEST_GET(std::shared_ptr<IElementList>, Elements)
    RW_TEST_GET(std::shared_ptr<IZEPRWSection>, GroupFooter)
    RW_TEST_GET(std::shared_ptr<IZEPRWSection>, GroupHeader)
    RW_TEST_GET(std::string, ID)
    RW_TEST_GET(UnknownPtr, Layout)
    RW_TEST_GET(std::shared_ptr<IZEPRWGroup>, Next)
    RW_TEST_GET(int32_t, PageByStyle)
    RW_TEST_PAIR(int32_t, KeepGroupTogether)
    RW_TEST_PAIR(bool, PageBreakBetweenGroups)
    RW_TEST_PAIR(bool, RestartPageNumbering)
    RW_TEST_GET(std::shared_ptr<IZEPRWGroupUnits>, Units)
    members.push_back(Raises("SetCurrentElement", [face] { face->SetCurrentElement(nullptr); }));
    return members;
}

Members GroupUnitMembers(const std::shared_ptr<IZEPRWGroupUnit>& face) {
    Members members;
    RW_TEST_GET(std::shared_ptr<IZEPRWSort>, Sort)
    return members;
}

#undef RW_TEST_MEMBER
#undef RW_TEST_GET
#undef RW_TEST_PAIR

// A face kept by the host, with every member it has, and how the host takes its object out.
struct Kept {
    // Filled before remove is ever called; the closures hold the faces, not the objects behind
    // them.
    Members members;
    // Takes the object out as a host would, through the collection that owns it. It may run only
    // while the document exists.
    std::function<void()> remove;
};

// Declared ahead because the two types need each other: a row holds a pointer to a member of the
// fixture, and the fixture takes the row as its parameter type.
class KeptFaces;
// One tested kind: the name becomes part of the test's name, and take is the fixture method that
// prepares its face.
struct KeptRow {
    const char* name;
    Kept (KeptFaces::*take)();
};
// GoogleTest finds this by the type of its argument. Without it a row would be printed as raw
// bytes in the test's output.
void PrintTo(const KeptRow& row, std::ostream* out) { *out << row.name; }

// The methods that prepare a face are public because the parameter table below, which is outside
// the class, takes their addresses.
class KeptFaces : public HostDocument, public ::testing::WithParamInterface<KeptRow> {
public:
    // The region is the object the lookups ask about. The dataset is removed by the ID of the
    // sales object it was made for.
    Kept Dataset() { return {DatasetMembers(dataset, region), [this] { datasets->Remove(sales->ID()); }}; }
    // The derived metrics have no removal of their own; they lose their object when their dataset
    // is removed.
    Kept DerivedMetrics() {
        return {DerivedMetricsMembers(dataset->DerivedMetrics()), [this] { datasets->Remove(sales->ID()); }};
    }
    // The second layout is used, so the document still has its first one and can be saved after
    // the removal.
    Kept Layout() { return {LayoutMembers(second), [this] { layouts->Remove(second->ID()); }}; }
    // The group header belongs to the level, so removing the level is what ends the section. The
    // level and its unit below are ended the same way.
    Kept Section() { return {SectionMembers(level->GroupHeader()), [this] { RemoveLevel(); }}; }
    Kept Subsection() {
        return {SubsectionMembers(strip), [this] { detail->Subsections()->Remove(strip->ID()); }};
    }
    Kept Group() { return {GroupMembers(level), [this] { RemoveLevel(); }}; }
    Kept GroupUnit() { return {GroupUnitMembers(unit), [this] { RemoveLevel(); }}; }
    // Like the other field kinds in the strip, the list and the common face are both taken before
    // InStrip notes the field's ID for the removal.
    Kept Text() { return InStrip(KindMembers(text, &TextMembers), text->FieldInfo()); }
    Kept Line() { return InStrip(KindMembers(line, &LineMembers), line->FieldInfo()); }
    Kept Shape() { return InStrip(KindMembers(shape, &ShapeMembers), shape->FieldInfo()); }
    Kept Image() { return InStrip(KindMembers(image, &ImageMembers), image->FieldInfo()); }
    Kept GridGraph() { return InStrip(KindMembers(gridGraph, &GridGraphMembers), gridGraph->FieldInfo()); }
    Kept PanelStack() { return InStrip(KindMembers(stack, &StackMembers), stack->FieldInfo()); }
    Kept Selector() { return InStrip(KindMembers(selector, &SelectorMembers), selector->FieldInfo()); }
    // A strip's server refuses HTML fields: this one lives in a collection outside any strip.
    Kept HTML() {
        // The closure below holds this collection for the whole test, also after the document is
        // gone. The document must still end, so the collection may not keep it alive.
        const auto loose = LooseFields();
        const auto html = loose->AddHTML(0.1, 1.2, 1.0, 0.5);
        return {KindMembers(html, &HTMLMembers), [loose, id = html->FieldInfo()->ID()] { loose->Remove(id); }};
    }
    // A second panel is put at place 2 before the one at place 1 is removed, so the stack is never
    // left without a panel. The removed one is the panel whose face was kept.
    Kept Panel() {
        return {KindMembers(panel, &PanelMembers), [this] {
                    stack->Panels()->Insert(2);
                    stack->Panels()->Remove(1);
                }};
    }
    // The targets end with their selector, so it is the selector's field that is removed.
    Kept SelectorTargets() {
        return {SelectorTargetsMembers(selector->SelectorTargets()),
                [this, id = selector->FieldInfo()->ID()] { fields->Remove(id); }};
    }

protected:
    Kept InStrip(Members members, const std::shared_ptr<IZEPRWField>& field) {
        // The ID is copied now and not asked for at removal, so the closure needs only the strip's
        // collection and a string.
        return {std::move(members), [this, id = field->ID()] { fields->Remove(id); }};
    }
    // Ends the level together with its unit and its group header, which is why the three kinds
    // share it.
    void RemoveLevel() { layout->Groups()->Remove(level->ID(), Variant()); }
    // Lets go of both holds the fixture has on the document and then proves it has ended. If a
    // kept face, or anything else in the fixture, still owned it, the calls that follow would run
    // against a living document and prove nothing.
    void DestroyTheDocument() {
        const std::weak_ptr<CRWDocument> gone = document;
        face.reset();
        document.reset();
        ASSERT_TRUE(gone.expired());
    }

    // Answers Yes to every question without looking at it, so a removal or command that asks
    // something does not wait for a person.
    ScopedComponent messageBox{clsid::MessageBox, [] {
                                   return std::make_shared<CMessageBox>(
                                       [](const std::string&, int32_t, const std::string&) { return msgbox::Yes; });
                               }};
};

TEST_P(KeptFaces, EveryMemberFailsOnceTheObjectIsRemovedAndChangesNothing) {
    // Builds the whole list while the object is still in the document; the calls in it do not run
    // until after the removal.
    const Kept kept = (this->*GetParam().take)();
    kept.remove();
    // Saved after the removal, which itself changes the document. Any later difference can then
    // come only from the calls, many of which are lets and commands that would leave a trace if
    // they reached something.
    const std::string before = face->SaveToXML();
    ExpectEachFails(kept.members);
    EXPECT_EQ(face->SaveToXML(), before);
    // The same faces are tried a second time, now with no document behind them, because a face may
    // find its object missing in one way while the document lives and in another once it has
    // ended.
    DestroyTheDocument();
    ExpectEachFails(kept.members);
}

TEST_P(KeptFaces, EveryMemberFailsOnceTheDocumentIsGone) {
    // The removal is left unused here: the object is still in place when its document ends, so the
    // face loses both at once.
    const Kept kept = (this->*GetParam().take)();
    DestroyTheDocument();
    // There is no saved text to compare, as nothing is left to save; failing in the expected way
    // is the whole check.
    ExpectEachFails(kept.members);
}

// Each row runs both tests above, so the 17 rows give 34 tests. The last argument names them after
// their row, so names must be unique and made of letters, digits or underscores. A new kind needs
// its method in the fixture and a row here.
INSTANTIATE_TEST_SUITE_P(EveryKind, KeptFaces,
                         ::testing::Values(KeptRow{"Dataset", &KeptFaces::Dataset},
                                           KeptRow{"DerivedMetrics", &KeptFaces::DerivedMetrics},
                                           KeptRow{"Layout", &KeptFaces::Layout},
                                           KeptRow{"Section", &KeptFaces::Section},
                                           KeptRow{"Subsection", &KeptFaces::Subsection},
                                           KeptRow{"Group", &KeptFaces::Group},
                                           KeptRow{"GroupUnit", &KeptFaces::GroupUnit},
                                           KeptRow{"Text", &KeptFaces::Text}, KeptRow{"Line", &KeptFaces::Line},
                                           KeptRow{"Shape", &KeptFaces::Shape}, KeptRow{"Image", &KeptFaces::Image},
                                           KeptRow{"GridGraph", &KeptFaces::GridGraph},
                                           KeptRow{"HTML", &KeptFaces::HTML},
                                           KeptRow{"PanelStack", &KeptFaces::PanelStack},
                                           KeptRow{"Panel", &KeptFaces::Panel},
                                           KeptRow{"Selector", &KeptFaces::Selector},
                                           KeptRow{"SelectorTargets", &KeptFaces::SelectorTargets}),
                         [](const ::testing::TestParamInfo<KeptRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rw::test
