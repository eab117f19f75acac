#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "core/CRWStorage.h"
#include "data/CRWDatasets.h"
#include "data/CRWDatasetsFace.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWLayoutsFace.h"
#include "platform/dialogs/CFormatDialog.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "platform/host/CHostServices.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IHostApplication.h"
#include "reportwriting/IZEPRWObject.h"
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
    ScopedComponent formatDialog{clsid::FormatDialog, [&] {
                                     return std::make_shared<CFormatDialog>(
                                         [&](CFormatDialog&, int32_t tabMask, std::shared_ptr<ICallContext>&) {
                                             shownMasks.push_back(tabMask);
                                             return 1;
                                         });
                                 }};
    EXPECT_EQ(face->ShowFormattingDialog(errorInfo), RWStatus::Done);
    EXPECT_EQ(face->ShowFormattingDialog2(3, errorInfo), RWStatus::NotApplicable);
    EXPECT_EQ(face->ShowFormattingDialog3(5 | 256, "Bold", errorInfo), RWStatus::Done);
    EXPECT_EQ(shownMasks, (std::vector<int32_t>{3904, 256}));
    dialogs->answer = RWStatus::NotApplicable;
    EXPECT_EQ(face->ShowViewFilterDialog(true, errorInfo), RWStatus::NotApplicable);
    EXPECT_EQ(face->ShowPickDatasetDialog(errorInfo), RWStatus::NotApplicable);
    EXPECT_FALSE(document->IsDirty());
    dialogs->answer = RWStatus::Done;
    EXPECT_EQ(face->ShowCondFormattingDialog(errorInfo), RWStatus::Done);
    EXPECT_TRUE(document->IsDirty());  // a confirmed conditional-formatting dialog

    const std::vector<std::tuple<std::string, int32_t, std::string>> expected = {
        {"view filter", 1, ""}, {"pick dataset", 0, ""}, {"conditional formatting", 0, ""}};
    ASSERT_EQ(dialogs->asked.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::tie(dialogs->asked[i].dialog, dialogs->asked[i].number, dialogs->asked[i].caption),
                  std::tie(std::get<0>(expected[i]), std::get<1>(expected[i]), std::get<2>(expected[i])));
    }
}

TEST_F(DocumentFace, ThePropertiesMembersShowTheDocumentWithTheirCaption) {
    ASSERT_TRUE(LoadDocument());
    std::vector<std::string> captions;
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
    ScopedDialogs none(nullptr);
    EXPECT_EQ(face->ShowCondFormattingDialog(errorInfo), RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), errors::ObjectRequired);

    face->Load(session, nullptr, false, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), errors::ObjectRequired);
    EXPECT_EQ(face->Layouts(), nullptr);  // nothing was built
}

TEST_F(DocumentFace, PickingADatasetAfterTheSelectionWentAwayFails) {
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

    auto object = std::dynamic_pointer_cast<IZEPRWObject>(face);
    EXPECT_EQ(object->Type(), ZEPRWObjectType::Document);
    EXPECT_EQ(face->FindObject("R1"), object);
    EXPECT_EQ(face->FindObject("R99"), nullptr);
    EXPECT_THROW(face->FindObject("R3"), ComError);  // the layout list is no host-visible object
}

TEST_F(DocumentFace, TheObservableIsTheDocumentItself) {
    auto observable = face->Observable();
    EXPECT_TRUE(observable->Equals(face));
    EXPECT_TRUE(observable->Equals(document));
    EXPECT_FALSE(observable->Equals(ZEPRWFactory::Create()->NewZEPRWDocument()));
    face->Terminate();
    EXPECT_THROW(observable->Register(nullptr, 1), ComError);
    EXPECT_EQ(face->UndoStack(), nullptr);
    EXPECT_EQ(face->ID(), "R1");
}

}  // namespace
}  // namespace rw
