/*
 * Drives a document's selection through the interface the host holds and checks the outcome
 * against the library's own objects underneath. Calls go in through `host`, while results are
 * often read back through the fixture's Selected(), Field() and recorder, so a face that answered
 * without changing the real selection would be noticed. Failures are compared as error numbers,
 * with 0 expected where a call is to pass. The mode one call leaves decides what later calls
 * accept, so the order of calls within a test matters.
 */
#include <functional>
#include <string>
#include <vector>

#include "editing/SelectionFixture.h"
#include "fields/CRWFieldsCollectionFace.h"
#include "fields/simple/CRWFieldKind.h"
#include "layout/CRWLayoutFace.h"
#include "layout/CRWSubsectionFace.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldsCollection.h"
#include "reportwriting/IZEPRWLayout.h"
#include "reportwriting/IZEPRWSelectedFields.h"
#include "reportwriting/IZEPRWSelection.h"
#include "reportwriting/IZEPRWSubsection.h"
#include "support/ErrorOf.h"

namespace rw {
namespace {

// Fixes the exception type to ComError, so the tests compare plain numbers: 5 or 91 for the
// refusals below, 0 where nothing may be raised.
int32_t ComErrorOf(auto&& call) { return test::ErrorOf<ComError>(call); }

class SelectionFace : public test::Selecting {
protected:
    void SetUp() override {
        // The base goes first: it loads the document whose selection is asked for next.
        Selecting::SetUp();
        host = std::dynamic_pointer_cast<IZEPRWSelection>(face->Selection());
        ASSERT_TRUE(host);
    }
    // Looks the ID up in the fixture's own document, so it cannot serve a field of another one;
    // the test with two documents goes through the other's storage instead.
    std::shared_ptr<IZEPRWField> FaceOf(const std::string& id) {
        return QueryInterface<CRWFieldKind>(Field(id))->Face();
    }

    std::shared_ptr<IZEPRWSelection> host;
};

TEST_F(SelectionFace, TheDocumentHandsOutOneFace) {
    // Comparing shared pointers compares identity: asking twice must give the same object, not an
    // equal one.
    EXPECT_EQ(face->Selection(), host);
    host->SelectField(FaceOf(AddText(*detail, 0.5, 0.25, 1, 0.5)), false);
    EXPECT_EQ(face->Selection(), host) << "a selection that changes keeps its face";
}

TEST_F(SelectionFace, TheCurrentLayoutIsTheLayoutsOwnFace) {
    const std::shared_ptr<IZEPRWLayout> held = layout->Face();
    EXPECT_EQ(host->CurrentLayout(), held);
}

TEST_F(SelectionFace, TheHostSelectsAndRunsCommands) {
    // The first text spans 0.5 to 1.5 in the detail, the second 2 to 3 in the header. Selected
    // together they reach from 0.5 to 2 + 1 = 3.0, the edges expected below.
    const std::string a = AddText(*detail, 0.5, 0.25, 1, 0.5), c = AddText(*header, 2, 0, 1, 1);
    host->SelectField(FaceOf(a), false);
    // The flag true adds to the selection, where false replaces it, hence the count of 2.
    host->SelectField(FaceOf(c), true);
    EXPECT_EQ(host->Mode(), 2);
    EXPECT_EQ(host->SelectedFields()->Count(), 2);
    EXPECT_EQ(host->SelectionLeft(), 0.5);
    EXPECT_EQ(host->SelectionRight(), 3.0);
    EXPECT_EQ(host->SelectedSubsection(), nullptr);
    host->RemoveField(FaceOf(a));
    EXPECT_EQ(Selected(), (std::vector<std::string>{c}));

    const std::shared_ptr<IZEPRWSubsection> strip = detail->Face();
    // Selecting a strip ends field mode: SelectedFields answers null from here on, not an empty
    // set.
    host->SelectSubsection(strip);
    EXPECT_EQ(host->Mode(), 4);
    EXPECT_EQ(host->SelectedSubsection(), strip);
    EXPECT_EQ(host->SelectedFields(), nullptr);
    EXPECT_TRUE(host->QueryEditCmd(160));
    host->ExecuteEditCmd(160, Variant());
    // The command selected the header's text too, though the detail was the selected strip. The
    // header's comes first although it was added second, and the vector comparison pins that
    // order.
    EXPECT_EQ(Selected(), (std::vector<std::string>{c, a}));

    Variant state;
    // A command that is not available still fills in its state, so the Variant must come back as a
    // Bool even though the answer is false.
    EXPECT_FALSE(host->QueryEditCmd2(229, state));
    EXPECT_EQ(state.Type(), VariantType::Bool);
    std::vector<Variant> values;
    host->QuerySupportedValues(3, values, 1, false);  // back styles of the text fields
    EXPECT_FALSE(values.empty());

    host->SelectFields(ListOf({a})->Face());
    EXPECT_EQ(Selected(), (std::vector<std::string>{a}));
    host->Clear();
    EXPECT_EQ(host->Mode(), 0);
}

// Outside field mode the members that work on selected fields are refused, and a forwarded
// failure without error information still reaches the host.
TEST_F(SelectionFace, RefusalsAreComErrors) {
    const std::string a = AddText(*detail);
    // The text exists but stays unselected, so RemoveField below gets a valid field of this
    // document and its refusal comes from the mode alone.
    host->SelectDocument();
    struct Case {
        const char* name;
        std::function<void()> call;
        int32_t error;
    };
    const std::vector<Case> cases = {
        {"Clear", [&] { host->Clear(); }, 5},
        {"CutAndPaste", [&] { host->CutAndPaste(detail->ID(), 1, 1); }, 5},
        {"RemoveField", [&] { host->RemoveField(FaceOf(a)); }, 5},
        {"Resize", [&] { host->Resize(true, 1); }, 5},
        {"SelectedLayout", [&] { host->SelectedLayout(); }, 5},
        {"QuerySupportedValues",
         [&] {
             std::vector<Variant> values;
             host->QuerySupportedValues(3, values, 1, false);
         },
         5},
        {"Nudge", [&] { host->Nudge(true, 0.125); }, 5},
        {"SelectSubsection of nothing", [&] { host->SelectSubsection(nullptr); }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComErrorOf(c.call), c.error);
        // Mode 1 is what SelectDocument left; a refused call must not move the selection out of
        // it.
        EXPECT_EQ(host->Mode(), 1);
    }
    // Unlike the members above, the four edges do not raise without selected fields; they answer
    // 0.0.
    for (const auto bound : {&IZEPRWSelection::SelectionBottom, &IZEPRWSelection::SelectionLeft,
                             &IZEPRWSelection::SelectionRight, &IZEPRWSelection::SelectionTop}) {
        // shared_ptr has no ->* operator, so the pointer is dereferenced before the member pointer
        // is applied.
        EXPECT_EQ(((*host).*bound)(), 0.0);
    }
    host->SelectField(FaceOf(a), false);
    EXPECT_EQ(ComErrorOf([&] { host->SelectedLayout(); }), 5);
    EXPECT_EQ(ComErrorOf([&] { host->Resize(true, 1); }), 0);
    EXPECT_EQ(ComErrorOf([&] { host->Nudge(true, 0.0); }), 5);  // a refusal in field mode too
}

TEST_F(SelectionFace, PropertyChangesNeverRaise) {
    const std::string a = AddText(*detail);
    host->SelectLayout();
    EXPECT_EQ(ComErrorOf([&] { host->ChangeProperty(2, Variant(5)); }), 0);
    EXPECT_EQ(ComErrorOf([&] { host->ChangeProperties(nullptr); }), 0);
    host->SelectField(FaceOf(a), false);
    // A value that is no colour is swallowed without an error. The next call, with a number, shows
    // that the property itself can be set: 5 arrives as the field's back colour.
    EXPECT_EQ(ComErrorOf([&] { host->ChangeProperty(2, Variant("not a colour")); }), 0);
    EXPECT_EQ(ComErrorOf([&] { host->ChangeProperty(2, Variant(5)); }), 0);
    EXPECT_EQ(Field(a)->BackColor(), 5);
    EXPECT_TRUE(host->CanShowProperty(2, 1));
    Variant value;
    EXPECT_TRUE(host->CanShowProperty2(2, 0, value));
    EXPECT_EQ(value.ToLong(), 5);
}

// Objects of another document are refused before anything changes.
TEST_F(SelectionFace, ObjectsOfAnotherDocumentAreRefused) {
    const std::string a = AddText(*detail);
    host->SelectField(FaceOf(a), false);

    auto otherBanded = builder.AddBandedDefinition("Other");
    const auto other = ZEPRWFactory::Create()->NewZEPRWDocument();
    other->Load(session, otherBanded.definition, false, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const auto otherDocument = std::dynamic_pointer_cast<CRWDocumentFace>(other)->Document();
    const auto otherLayout = otherDocument->Layouts()->ItemByIndex(1);
    const auto otherStrip = otherLayout->Body()->Detail()->Subsections()->ItemByIndex(1);
    // The same ID in both documents: only the registry's objects tell them apart.
    std::string id;
    // Adds texts to the other strip until one gets the ID of `a`. The limit of 100 fields ends the
    // loop if the IDs never meet, and the assertion after it then fails.
    while ((id = AddText(*otherStrip)) != a && otherStrip->Fields()->Count() < 100) {
    }
    ASSERT_EQ(id, a);
    const auto foreign = QueryInterface<CRWFieldKind>(otherDocument->Storage()->GetObject(id))->Face();
    std::shared_ptr<CRWFieldsCollection> list;
    otherDocument->GetFieldsCollection(list, errorInfo, status);
    list->Add(id, errorInfo, status);

    const std::shared_ptr<IZEPRWLayout> current = layout->Face();
    // Cleared after all the preparation, since selecting `a` above may have been heard; what is
    // recorded from here on comes from the refused calls.
    recorder->heard.clear();
    const std::vector<std::function<void()>> calls = {
        [&] { host->SelectField(foreign, true); },
        [&] { host->RemoveField(foreign); },
        [&] { host->SelectFields(list->Face()); },
        [&] { host->SelectSubsection(otherStrip->Face()); },
        [&] { host->SetCurrentLayout(otherLayout->Face()); },
    };
    for (size_t call = 0; call < calls.size(); ++call) {
        SCOPED_TRACE(call);
        EXPECT_EQ(ComErrorOf(calls[call]), 5);
        // Were RemoveField to match by ID, the foreign field would take `a` out and leave this
        // list empty. SelectField by ID would leave it as it is, so there the error number is the
        // telling check.
        EXPECT_EQ(Selected(), (std::vector<std::string>{a}));
        EXPECT_EQ(host->CurrentLayout(), current);
    }
    EXPECT_TRUE(recorder->heard.empty());
}

TEST_F(SelectionFace, WithoutACurrentLayoutTheMembersFail) {
    const auto fresh = ZEPRWFactory::Create()->NewZEPRWDocument();
    const auto selection = std::dynamic_pointer_cast<IZEPRWSelection>(fresh->Selection());
    ASSERT_TRUE(selection);
    // A document that was never loaded does hand out a selection, but one without a layout to work
    // on.
    EXPECT_EQ(selection->CurrentLayout(), nullptr);
    EXPECT_EQ(ComErrorOf([&] { selection->Mode(); }), 91);
    EXPECT_EQ(ComErrorOf([&] { selection->ExecuteEditCmd(160, Variant()); }), 91);
    EXPECT_EQ(ComErrorOf([&] { selection->SelectDocument(); }), 91);
    EXPECT_EQ(ComErrorOf([&] { selection->SelectionLeft(); }), 91);
    // Even here property members keep quiet: the change does nothing visible and the query answers
    // false, where the others raise 91.
    EXPECT_EQ(ComErrorOf([&] { selection->ChangeProperty(2, Variant(1)); }), 0);
    EXPECT_FALSE(selection->CanShowProperty(2, 1));
    fresh->Terminate();
    EXPECT_EQ(fresh->Selection(), nullptr);
    // The host may keep its pointer beyond the document's end; the face must then answer with an
    // error.
    EXPECT_EQ(ComErrorOf([&] { selection->Mode(); }), 91);
}

}  // namespace
}  // namespace rw
