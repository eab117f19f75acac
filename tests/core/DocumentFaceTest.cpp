/*
 * Checks the face through which a host uses a document: which failures are raised as ComErrors,
 * which come back as a status with error information, and which members simply read the document.
 * Before a load there is no current layout and there are no child parts, and several tests rely on
 * that state, while the others load first. Dialogs are replaced by recording ones, so a test sees
 * what would have been shown and chooses the answer. The object search is run over the whole
 * registry of a document built by the host fixture, and the last test covers the observable before
 * and after Terminate.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/CRWStorage.h"
#include "core/RWRuntime.h"
#include "data/CRWDatasets.h"
#include "data/CRWDatasetsFace.h"
#include "data/CRWSorts.h"
#include "layout/CRWBody.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutFace.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWLayoutsFace.h"
#include "platform/dialogs/CFormatDialog.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "platform/host/CHostServices.h"
#include "platform/messaging/CErrorHandler.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IHostApplication.h"
#include "reportwriting/IZEPRWLayout.h"
#include "reportwriting/IZEPRWLayouts.h"
#include "reportwriting/IZEPRWObject.h"
#include "support/ErrorOf.h"
#include "support/HostDocument.h"
#include "support/LoadedDocument.h"
#include "tracking/CRWDocumentObservers.h"

namespace rw {
namespace {

using DocumentFace = test::LoadedDocument;

// Re-raised: the internal operation's error reaches the host as a ComError.
TEST_F(DocumentFace, FailuresOfReRaisingMembersReachTheHostAsComErrors) {
    // Before Load there is no current layout to ask.
    for (const auto& ask : std::vector<std::function<void()>>{
             [&] { face->CanShowFormattingDialog(); }, [&] { face->CanShowPropertiesDialog(); },
             [&] { face->CanShowViewFilterDialog(true); }, [&] { face->CanShowViewFilterDialog(false); },
             [&] { face->CanShowCondFormattingDialog(true); },
             [&] { face->Save(Variant()); }, [&] { face->SaveToXML(); }}) {
        // The try block sits inside the loop so that each call is judged on its own; ADD_FAILURE
        // notes a call that returned normally and lets the remaining ones run.
        try {
            ask();
            ADD_FAILURE() << "no error raised";
        } catch (const ComError& error) {
            EXPECT_EQ(error.Number(), errors::ObjectRequired);
        }
    }
    EXPECT_TRUE(face->CanShowCondFormattingDialog(false));
}

// Status results: never raised, the host's error information filled.
TEST_F(DocumentFace, DialogMembersAnswerTheirStatusWithTheirFixedArguments) {
    // Nothing is selected, so only the bits that are not tabs reach the formatting dialog.
    std::vector<int32_t> shownMasks;
    // The lambda takes the place of showing the dialog: it keeps the tab mask it is given and
    // answers 1, which the face turns into Done. The vector is declared first because the lambda
    // writes into it.
    ScopedComponent formatDialog{clsid::FormatDialog, [&] {
                                     return std::make_shared<CFormatDialog>(
                                         [&](CFormatDialog&, int32_t tabMask, std::shared_ptr<ICallContext>&) {
                                             shownMasks.push_back(tabMask);
                                             return 1;
                                         });
                                 }};
    EXPECT_EQ(face->ShowFormattingDialog(errorInfo), RWStatus::Done);
    // Mask 3 consists of tab bits only, so nothing is left to show and the dialog is not opened.
    // In the next call 5 | 256 loses the 5 and reaches the dialog as 256, which is why just two
    // masks are recorded for three calls.
    EXPECT_EQ(face->ShowFormattingDialog2(3, errorInfo), RWStatus::NotApplicable);
    EXPECT_EQ(face->ShowFormattingDialog3(5 | 256, "Bold", errorInfo), RWStatus::Done);
    EXPECT_EQ(shownMasks, (std::vector<int32_t>{3904, 256}));
    dialogs->answer = RWStatus::NotApplicable;
    EXPECT_EQ(face->ShowViewFilterDialog(true, errorInfo), RWStatus::NotApplicable);
    EXPECT_EQ(face->ShowPickDatasetDialog(errorInfo), RWStatus::NotApplicable);
    // Dialogs that were not confirmed must leave the document as it was; the flag is checked here
    // because the confirmed one below sets it.
    EXPECT_FALSE(document->IsDirty());
    dialogs->answer = RWStatus::Done;
    EXPECT_EQ(face->ShowCondFormattingDialog(errorInfo), RWStatus::Done);
    EXPECT_TRUE(document->IsDirty());  // a confirmed conditional-formatting dialog

    // The view filter's 1 comes from the true it was asked with. The formatting dialogs are
    // missing from this list because they go through the component registered above and not
    // through the recorded dialogs.
    const std::vector<std::tuple<std::string, int32_t, std::string>> expected = {
        {"view filter", 1, ""}, {"pick dataset", 0, ""}, {"conditional formatting", 0, ""}};
    // Stops the test on a wrong size, since the loop indexes both lists by the expected one.
    ASSERT_EQ(dialogs->asked.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::tie(dialogs->asked[i].dialog, dialogs->asked[i].number, dialogs->asked[i].caption),
                  std::tie(std::get<0>(expected[i]), std::get<1>(expected[i]), std::get<2>(expected[i])));
    }
}

TEST_F(DocumentFace, ThePropertiesMembersShowTheDocumentWithTheirCaption) {
    ASSERT_TRUE(LoadDocument());
    std::vector<std::string> captions;
    // Answers 2, which the face reports as NotApplicable, after noting the caption. The member
    // without a caption argument must pass an empty one.
    ScopedComponent properties{clsid::PropertiesDialog, [&] {
                                   return std::make_shared<CPropertiesDialog>(
                                       [&](CPropertiesDialog& dialog, int32_t&, std::shared_ptr<ICallContext>&) {
                                           captions.push_back(dialog.Caption());
                                           return 2;
                                       });
                               }};
    EXPECT_EQ(face->ShowDocumentPropertiesDialog(errorInfo), RWStatus::NotApplicable);
    EXPECT_EQ(face->ShowDocumentPropertiesDialog2("Page", errorInfo), RWStatus::NotApplicable);
    EXPECT_EQ(captions, (std::vector<std::string>{"", "Page"}));
    EXPECT_EQ(face->ShowPropertiesDialog2("Field", errorInfo), RWStatus::NotApplicable);
    EXPECT_EQ(captions, (std::vector<std::string>{"", "Page", "Field"}));
}

TEST_F(DocumentFace, ADialogThatCannotBeShownAndAFailedLoadAnswerStatusThree) {
    // For the rest of this test no dialogs are available, so the call fails with a status and
    // filled error information instead of raising.
    ScopedDialogs none(nullptr);
    EXPECT_EQ(face->ShowCondFormattingDialog(errorInfo), RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), errors::ObjectRequired);

    face->Load(session, nullptr, false, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), errors::ObjectRequired);
    EXPECT_EQ(face->Layouts(), nullptr);  // nothing was built
}

// A host's error reporter that only logs what it is handed: it fills no error information.
class LoggingOnlyReporter : public CErrorHandler {
public:
    void HandleError(RWError& error, const std::string& productCaption, const std::string& componentCaption,
                     const std::string& className, const std::string& procedureName, int32_t line,
                     std::shared_ptr<ILogger>& logger, ErrorInfoPtr&) override {
        // The base class fills this local in place of the caller's pointer, which stays untouched.
        // The base handler still runs in full, so Records() grows as usual.
        ErrorInfoPtr kept;
        CErrorHandler::HandleError(error, productCaption, componentCaption, className, procedureName, line, logger,
                                   kept);
    }
};

// The error information a host is given: a raised error's, or the one a member answering its
// status handed back with status 3.
ErrorInfoPtr RaisedError(const std::function<void()>& call) {
    try {
        call();
    } catch (const ComError& error) {
        // Copies number, description and source, because the exception ends with this block. A
        // call that does not raise gives null, which the caller's ASSERT_TRUE catches.
        return std::make_shared<ErrorInfo>(error.Number(), error.Description(), error.Source());
    }
    return nullptr;
}

// Under a reporter that hands back nothing, each failure still reaches the host as the error
// trapped: status 3 comes with its error information, and a raised error keeps its own number
// and description instead of 91 for error information missing.
TEST_F(DocumentFace, UnderAReporterThatHandsBackNothingEachFailureKeepsItsOwnError) {
    // Hides the fixture's reporter of the same name, so the record counts below belong to the one
    // installed here.
    const auto reporter = std::make_shared<LoggingOnlyReporter>();
    RWRuntime::Current()->ErrorHandler() = reporter;
    // Asked anew on each use: the layouts do not exist until the second case has loaded the
    // document.
    const auto layouts = [&] { return QueryInterface<IZEPRWLayouts>(face->Layouts()); };
    const auto statusAnswer = [&](RWStatus answered) {
        EXPECT_EQ(answered, RWStatus::Failed);
        return errorInfo;
    };
    struct Case {
        const char* name;
        std::function<ErrorInfoPtr()> fail;
        int32_t number;
        std::string description;
    };
    // The order of the rows matters. The first needs a document that is not loaded, the second
    // loads it, and the two removals work on that loaded document, which must still have its only
    // layout when the last row runs.
    const Case cases[] = {
        {"load of no definition",
         [&] {
             face->Load(session, nullptr, false, errorInfo, status);
             return statusAnswer(status);
         },
         errors::ObjectRequired, "Object variable not set: definition source"},
        {"the detail dialog without a selected strip",
         [&] {
             EXPECT_TRUE(LoadDocument());
             const auto layout = QueryInterface<IZEPRWLayout>(layouts()->Item(document->Layouts()->ItemByIndex(1)->ID()));
             return statusAnswer(layout->ShowDetailPropertiesDialog(errorInfo));
         },
         errors::InvalidProcedureCall, "No strip of a detail section is selected"},
        {"removal of a layout the document lacks", [&] { return RaisedError([&] { layouts()->Remove("R9999"); }); },
         errors::InvalidProcedureCall, "The document has no layout 'R9999'"},
        {"removal of the last layout",
         [&] { return RaisedError([&] { layouts()->Remove(document->Layouts()->ItemByIndex(1)->ID()); }); },
         errors::InvalidProcedureCall, "The last layout of a document cannot be removed"},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.name);
        // Cleared so that the error of the row before cannot pass for this one's.
        errorInfo.reset();
        const size_t reported = reporter->Records().size();
        const ErrorInfoPtr given = failure.fail();
        ASSERT_TRUE(given);
        EXPECT_EQ(given->Number(), failure.number);
        EXPECT_EQ(given->Description(), failure.description);
        EXPECT_EQ(given->Source(), "Report Writing Library");
        EXPECT_GT(reporter->Records().size(), reported);  // it went through the host's reporter
    }
}

TEST_F(DocumentFace, PickingADatasetAfterTheSelectionWentAwayFails) {
    // The dialog does give a dataset, but nothing is selected to receive it, so the pick ends in
    // Failed.
    dialogs->picked = sales;
    EXPECT_EQ(face->ShowPickDatasetDialog(errorInfo), RWStatus::Failed);
    EXPECT_FALSE(face->CanShowPickDatasetDialog(Variant()));  // swallowed, not raised
}

// Plain: reads and writes of the document, null where a part is missing.
TEST_F(DocumentFace, PlainMembersReadTheDocument) {
    EXPECT_EQ(face->Layouts(), nullptr);
    EXPECT_EQ(face->VKBSession(), nullptr);
    ASSERT_TRUE(LoadDocument());
    EXPECT_EQ(face->Layouts(), UnknownPtr(document->Layouts()->Face()));
    EXPECT_EQ(face->Datasets(), UnknownPtr(document->Datasets()->Face()));
    EXPECT_EQ(face->MaxWidth(), 56.0);
    EXPECT_EQ(face->GetPropertyName(55), "Grid X");
    face->SetIsDirty(true);
    EXPECT_TRUE(face->IsDirty());
    EXPECT_TRUE(face->UndoStack());

    // Type() belongs to another interface of the same object, hence the cast. The search for R1
    // must give back this very object and not a second face.
    auto object = std::dynamic_pointer_cast<IZEPRWObject>(face);
    EXPECT_EQ(object->Type(), ZEPRWObjectType::Document);
    EXPECT_EQ(face->FindObject("R1"), object);
    EXPECT_EQ(face->FindObject("R99"), nullptr);
    EXPECT_THROW(face->FindObject("R3"), ComError);  // the layout list is no host-visible object
}

using DocumentFindObject = test::HostDocument;

// Every ID of the registry, the document's first.
std::vector<std::string> RegisteredIDs(CRWStorage& storage, const std::string& root) {
    std::vector<std::string> ids{root};
    // Walks the registry level by level while the list grows: for R1 it appends the children R2,
    // R3 and R4, then the children of R2, and so on. An index is used because the insertion may
    // move the vector's storage and make iterators invalid. The loop ends when the last ID has
    // added no children.
    for (std::size_t next = 0; next < ids.size(); ++next) {
        std::vector<std::string_view> children;
        storage.GetChildKeys(ids[next], children);
        ids.insert(ids.end(), children.begin(), children.end());
    }
    return ids;
}

// An ID from a notification turns back into the object the host holds, for every kind the host
// sees; every other object the registry holds is refused with 13; an unknown ID answers null.
TEST_F(DocumentFindObject, FindsEveryHostVisibleKindAndRefusesTheRest) {
    // Adds a sort to the body, so that the registry holds this kind too.
    QueryInterface<CRWLayoutFace>(layout)->Represented()->Body()->Sorts()->Add(region, Variant(), false, 1);
    using Kind = RWObjectType;
    const std::map<Kind, ZEPRWObjectType> visible = {
        {Kind::Document, ZEPRWObjectType::Document}, {Kind::Field, ZEPRWObjectType::Field},
        {Kind::Group, ZEPRWObjectType::Group},       {Kind::Layout, ZEPRWObjectType::Layout},
        {Kind::Section, ZEPRWObjectType::Section},   {Kind::Subsection, ZEPRWObjectType::Subsection}};
    std::set<Kind> seen;
    for (const std::string& id : RegisteredIDs(*document->Storage(), document->ID())) {
        const Kind kind = document->Storage()->GetObject(id)->ObjectType();
        seen.insert(kind);
        SCOPED_TRACE(id + " of kind " + std::to_string(static_cast<int>(kind)));
        if (const auto type = visible.find(kind); type != visible.end()) {
            const auto found = face->FindObject(id);
            ASSERT_TRUE(found);
            EXPECT_EQ(found->ID(), id);
            EXPECT_EQ(found->Type(), type->second);
        } else {
            // These objects do exist in the registry; the type mismatch sets them apart from an
            // unknown ID, which gives null.
            EXPECT_EQ(test::ErrorOf<ComError>([&] { face->FindObject(id); }), errors::TypeMismatch);
        }
    }
    // The fixture holds every kind but a selector item: the library gives selectors none.
    EXPECT_EQ(seen.size(), 16u);
    EXPECT_FALSE(seen.contains(Kind::SelectorItem));
    EXPECT_EQ(selector->SelectorItem(0), nullptr);

    // The faces found are the ones the host was handed.
    for (const auto& held : std::vector<std::shared_ptr<IZEPRWObject>>{
             QueryInterface<IZEPRWObject>(face), QueryInterface<IZEPRWObject>(layout),
             QueryInterface<IZEPRWObject>(level), QueryInterface<IZEPRWObject>(detail),
             QueryInterface<IZEPRWObject>(strip)}) {
        // Compares the pointers, so a newly made face for the same ID would fail.
        EXPECT_EQ(face->FindObject(held->ID()), held) << held->ID();
    }
    EXPECT_EQ(face->FindObject(text->FieldInfo()->ID())->ID(), text->FieldInfo()->ID());
    EXPECT_EQ(face->FindObject("R9999"), nullptr);
}

TEST_F(DocumentFace, TheObservableIsTheDocumentItself) {
    auto observable = face->Observable();
    EXPECT_TRUE(observable->Equals(face));
    EXPECT_TRUE(observable->Equals(document));
    EXPECT_FALSE(observable->Equals(ZEPRWFactory::Create()->NewZEPRWDocument()));
    // The observable was fetched before and is still held. Afterwards registering raises and the
    // undo stack is gone, but the ID can still be read.
    face->Terminate();
    EXPECT_THROW(observable->Register(nullptr, 1), ComError);
    EXPECT_EQ(face->UndoStack(), nullptr);
    EXPECT_EQ(face->ID(), "R1");
}

}  // namespace
}  // namespace rw
