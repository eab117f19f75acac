/*
 * Checks image fields from end to end: sources that load a picture and size the field, hyperlinks,
 * locked proportions, restored sizes, the file dialog, XML loading and the host face. A test
 * usually builds an image over a new row, calls Forget to drop what the setup logged, runs setters
 * and then compares Records, Steps and Notified. A record reads id:old>new and a notification
 * reads id@field. The pictures are real BMP files in a temporary folder, so their pixel counts
 * divided by 96 give the expected inches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fields/FieldWalkFixture.h"
#include "fields/simple/CRWFieldImage.h"
#include "fields/simple/CRWFieldImageFace.h"
#include "platform/dialogs/CObjectSelectionDialog.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/ComponentRegistry.h"
#include "support/PictureSamples.h"

namespace rw {
namespace {

using Texts = std::vector<std::string>;

// Adds picture files and a scripted file dialog to the selecting fixture, whose selected set and
// selection mode decide whether the aspect lock lets a setter through.
class ImageField : public test::SelectingFieldWalk {
protected:
    // An image of the strip, `width` by `height` inches, without a picture.
    std::shared_ptr<CRWFieldImage> Image(double width = 1.5, double height = 0.5) {
        // AddRow answers an ID while the setters of the data take a row index, so the index is
        // looked up first. The extents go into the data before the field object exists, so none of
        // the field's own setters runs.
        const std::string id = AddRow(RWFieldType::Image);
        int32_t row = -1;
        data->GetIndex(id, row, errorInfo, status);
        data->SetWidth(row, width);
        data->SetHeight(row, height);
        auto image = std::make_shared<CRWFieldImage>();
        image->Initialize(*document, data, row, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return image;
    }
    // A BMP of that many pixels (96 to the inch).
    std::string Picture(const std::string& name, int width, int height) {
        return folder.Write(name, test::BmpOf({width, height}));
    }
    void Script(CObjectSelectionDialog::Script play) {
        // emplace destroys the registration held before and then makes the new one, so a loop can
        // script another dialog on each pass. The factory copies play because it runs later, when
        // a dialog is asked for.
        scripted.emplace(clsid::ObjectSelectionDialog,
                         [play] { return std::make_shared<CObjectSelectionDialog>(play); });
    }

    test::TempFolder folder;
    std::optional<ScopedComponent> scripted;
    XMLDOMDocument parsed;
};

TEST_F(ImageField, ASourceLoadsItsPictureAndSizesTheFieldInOneStep) {
    auto image = Image();
    Forget();
    // 192 by 96 pixels are 2.0 by 1.0 inches, unlike the 1.5 by 0.5 the field starts with, so the
    // new extents can only come from the picture.
    const std::string source = Picture("wide.bmp", 192, 96);
    image->SetImageSource(source);
    EXPECT_EQ(image->ImageSource(), source);
    ASSERT_TRUE(image->Picture());
    EXPECT_DOUBLE_EQ(image->PictureWidth(), 2.0);
    EXPECT_DOUBLE_EQ(image->PictureHeight(), 1.0);
    EXPECT_DOUBLE_EQ(image->Width(), 2.0);
    EXPECT_DOUBLE_EQ(image->Height(), 1.0);
    // The extents changed too, but only the source (66) is logged. Undo therefore gets the size
    // back by setting the old source again.
    EXPECT_EQ(Records(), (Texts{"66:>" + source}));
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Notified(), (Texts{"66@" + image->ID()}));
    // The same source again: nothing at all.
    Forget();
    image->SetImageSource(source);
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(Notified().empty());
}

TEST_F(ImageField, AnUnloadableSourceIsKeptWithoutResizingTheField) {
    auto image = Image(1.5, 0.5);
    Forget();
    // The path lies in the temporary folder but no file is written there, so the load fails.
    const std::string missing = folder.Path("missing.bmp").string();
    image->SetImageSource(missing);
    EXPECT_EQ(image->ImageSource(), missing);
    EXPECT_FALSE(image->Picture());
    EXPECT_DOUBLE_EQ(image->Width(), 1.5);
    EXPECT_DOUBLE_EQ(image->Height(), 0.5);
    // A failed load still counts as a change of the source: it is logged and notified like a good
    // one.
    EXPECT_EQ(Records(), (Texts{"66:>" + missing}));
    EXPECT_EQ(Notified(), (Texts{"66@" + image->ID()}));
    // After a good picture, a bad one keeps its natural size for a later restore.
    image->SetImageSource(Picture("a.bmp", 96, 48));
    image->SetImageSource(missing);
    EXPECT_FALSE(image->Picture());
    EXPECT_DOUBLE_EQ(image->PictureWidth(), 1.0);
}

TEST_F(ImageField, ABlankSourceIsRefusedWithOneNotification) {
    auto image = Image();
    const std::string source = Picture("a.bmp", 96, 48);
    image->SetImageSource(source);
    // Spaces alone count as blank, like the empty string. The notification comes without a record
    // because nothing was stored.
    for (const char* blank : {"   ", ""}) {
        Forget();
        image->SetImageSource(blank);
        EXPECT_EQ(image->ImageSource(), source);
        EXPECT_TRUE(Records().empty());
        EXPECT_EQ(Notified(), (Texts{"66@" + image->ID()}));
    }
}

TEST_F(ImageField, HyperlinksAndTheirDependentFlag) {
    auto image = Image();
    data->SetHyperlink(image->RowIndex(), "http://x");
    data->SetIsHyperlink(image->RowIndex(), true);
    Forget();
    image->SetHyperlink("");
    EXPECT_FALSE(image->IsHyperlink());
    // Emptying the link (64) also clears the flag (68), in that order and inside one step.
    EXPECT_EQ(Records(), (Texts{"64:http://x>", "68:True>False"}));
    EXPECT_EQ(Steps(), 1);
    Forget();
    // This property (65) is logged alone, with no dependent flag and no notification.
    image->SetHyperlinks("<eHs/>");
    EXPECT_EQ(Records(), (Texts{"65:><eHs/>"}));
    EXPECT_TRUE(Notified().empty());
}

TEST_F(ImageField, TheLockKeepsProportionsOnlyForTheOneSelectedField) {
    auto image = Image();
    // 96 by 48 pixels give 1.0 by 0.5 inches, a ratio of 2 to 1, so the height of 2.0 set below
    // takes the width to 4.0 in the same step.
    image->SetImageSource(Picture("a.bmp", 96, 48));
    image->SetLockAspectRatio(true);
    selected->Add(image->ID());
    Forget();
    const int32_t before = Steps();
    image->SetHeight(2.0);
    EXPECT_DOUBLE_EQ(image->Height(), 2.0);
    EXPECT_DOUBLE_EQ(image->Width(), 4.0);
    EXPECT_EQ(Steps(), before + 1);
    // Two selected, or not in field mode: the let is ignored; ChangeProperty passes the lock.
    selected->Add(AddRow(RWFieldType::Line));
    // The line added above stays selected in both passes, so the second pass combines two selected
    // fields with the other mode.
    for (const auto mode : {RWSelectionMode::Fields, RWSelectionMode::Subsection}) {
        selection->mode = mode;
        Forget();
        image->SetWidth(1.0);
        image->SetHeight(3.0);
        EXPECT_TRUE(Records().empty());
    }
    // 57 is the height. It is stored although the setter just ignored the same value, and the
    // width stays 4.0, so the 2 to 1 ratio is given up here.
    EXPECT_EQ(image->ChangeProperty(57, Variant(3.0), errorInfo), RWStatus::Done);
    EXPECT_DOUBLE_EQ(image->Height(), 3.0);
    EXPECT_DOUBLE_EQ(image->Width(), 4.0);
}

TEST_F(ImageField, TheLockWithoutAPictureChangesOneExtent) {
    auto image = Image(1.5, 0.5);
    image->SetLockAspectRatio(true);
    selected->Add(image->ID());
    Forget();
    // Without a picture there is no natural ratio to keep, so the height is logged alone and the
    // width stays.
    image->SetHeight(2.0);
    EXPECT_EQ(Records(), (Texts{"57:0.5>2"}));
    EXPECT_DOUBLE_EQ(image->Width(), 1.5);
}

TEST_F(ImageField, RestoreSizeAndUndoOfASource) {
    auto image = Image(1.5, 0.5);
    Forget();
    // No picture is loaded yet, so there is no natural size to go back to and the call changes
    // nothing.
    image->RestoreSize();
    EXPECT_TRUE(Records().empty());
    const std::string first = Picture("first.bmp", 96, 48);
    image->SetImageSource(first);
    image->SetImageSource(Picture("second.bmp", 192, 192));
    // second.bmp is 192 pixels square, which is 2.0 inches. Resize shrinks the field to 1.0 and
    // RestoreSize brings the 2.0 back.
    image->Resize(1.0, 1.0);
    image->RestoreSize();
    EXPECT_DOUBLE_EQ(image->Width(), 2.0);
    // Undo sets the old source again through ChangeProperty with the rules off.
    image->SetPropagatePropertyChanges(false);
    // Loading and sizing have to work with the rules off as well: the resizing by a source is not
    // logged, so reloading first.bmp is what gives 1.0 by 0.5 inches again.
    EXPECT_EQ(image->ChangeProperty(66, Variant(first), errorInfo), RWStatus::Done);
    image->SetPropagatePropertyChanges(true);
    ASSERT_TRUE(image->Picture());
    EXPECT_DOUBLE_EQ(image->Width(), 1.0);
    EXPECT_DOUBLE_EQ(image->Height(), 0.5);
}

TEST_F(ImageField, SelectImageSourceTakesShowsOrIgnoresTheDialog) {
    auto image = Image();
    const std::string chosen = Picture("chosen.bmp", 96, 96);
    struct Case {
        int32_t result;
        std::string source;
        size_t shown;
    };
    // The order matters because the cases share one image and one list of displayed errors. The
    // accepted result 1 comes last, since the other two expect no source yet, and its count of 1
    // is still the error shown for result 3.
    const Case cases[] = {{2, "", 0}, {3, "", 1}, {1, chosen, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        Script([&](ICommonDialog& fileDialog, std::shared_ptr<ICallContext>& context) {
            // The name is set for every result, so a source that stays empty shows that the result
            // decides and not the name.
            fileDialog.SetFileName(chosen);
            if (c.result == 3) context = std::make_shared<ErrorInfo>(1234, "the dialog broke", "dialog");
            return c.result;
        });
        image->SelectImageSource();
        EXPECT_EQ(image->ImageSource(), c.source);
        EXPECT_EQ(reporter->Displayed().size(), c.shown);
    }
    EXPECT_DOUBLE_EQ(image->Width(), 1.0);
}

TEST_F(ImageField, LoadingReadsTheKindsValuesOnlyWhenAllIsRead) {
    auto image = Image();
    const std::string source = Picture("a.bmp", 96, 48);
    const std::string xml = R"(<eF><eC/><eS aH="3" aW="3" aHy="h" aIS=")" + source + R"(" aIH="True" aLA="False"/></eF>)";
    // With 4 the load answers Done but leaves the source unread; with -1 the same element gives
    // its source, link and flags.
    ASSERT_EQ(image->LoadFromXML(Parse(parsed, xml), 4, 0, errorInfo), RWStatus::Done);
    EXPECT_EQ(image->ImageSource(), "");
    ASSERT_EQ(image->LoadFromXML(Parse(parsed, xml), -1, 0, errorInfo), RWStatus::Done);
    EXPECT_EQ(image->ImageSource(), source);
    EXPECT_EQ(image->Hyperlink(), "h");
    EXPECT_TRUE(image->IsHyperlink());
    EXPECT_FALSE(image->LockAspectRatio());
    EXPECT_TRUE(image->OpenInNewWindow());
    // The picture's natural size replaces the extents the element gave.
    EXPECT_DOUBLE_EQ(image->Width(), 1.0);
    EXPECT_DOUBLE_EQ(image->Height(), 0.5);
    std::vector<Variant> offered;
    image->QuerySupportedValues(3, offered);
    EXPECT_EQ(offered.size(), 3u);
    // Cleared so that an empty list is the second query's own answer.
    offered.clear();
    image->QuerySupportedValues(79, offered);
    EXPECT_TRUE(offered.empty());
}

TEST_F(ImageField, ALetOnARemovedImageRaises) {
    auto image = Image();
    // The row goes while the field object stays: the setters then throw, the source reads as empty
    // and nothing is logged.
    Storage().Remove(image->ID(), errorInfo, status);
    Forget();
    EXPECT_THROW(image->SetImageSource(Picture("a.bmp", 96, 48)), RWError);
    EXPECT_THROW(image->SetHyperlink("x"), RWError);
    EXPECT_EQ(image->ImageSource(), "");
    EXPECT_TRUE(Records().empty());
}

TEST_F(ImageField, TheHostFaceForwardsAndRaisesAsComErrors) {
    auto image = Image();
    const auto kindFace = image->Face();
    // kindFace keeps the object alive for this reference. The cast throws if the face is of
    // another kind, which fails the test.
    auto& face = dynamic_cast<CRWFieldImageFace&>(*kindFace);
    EXPECT_EQ(face.FieldInfo(), std::shared_ptr<IZEPRWField>(kindFace));
    const std::string source = Picture("a.bmp", 96, 48);
    face.SetImageSource(source);
    EXPECT_EQ(face.ImageSource(), source);
    EXPECT_TRUE(face.Picture());
    EXPECT_DOUBLE_EQ(face.PictureWidth(), 1.0);
    face.SetHyperlink("h");
    EXPECT_TRUE(face.IsHyperlink());
    // A removed row gives RWError on the field itself but ComError through the face.
    Storage().Remove(image->ID(), errorInfo, status);
    EXPECT_THROW(face.SetLockAspectRatio(true), ComError);
}

}  // namespace
}  // namespace rw
