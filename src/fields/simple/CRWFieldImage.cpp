/*
 * Implements the picture field, whose values sit in one row of the shared record table. Setting
 * the source is the central path: it stores the text, has the table load the picture, copies the
 * natural size to the field, records the change for undo and announces it once. Height and width
 * share one routine that applies the aspect-ratio lock. The dialog, property changes by id,
 * formats and XML all end in the same setters, so the rules for blank or unchanged values hold on
 * those paths too.
 */
#include "fields/simple/CRWFieldImage.h"

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFieldsData.h"
#include "fields/CRWSelectedFields.h"
#include "fields/simple/CRWFieldImageFace.h"
#include "fields/simple/frmRWDialogs.h"
#include "layout/CRWLayout.h"
#include "properties/modRWPropSets.h"
#include "properties/modRWProperties.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

enum : int32_t {
    kBackStyle = 3,
    kHeight = 57,
    kHyperlink = 64,
    kHyperlinks = 65,
    kImageSource = 66,
    kIsHyperlink = 68,
    kLockAspectRatio = 79,
    kOpenInNewWindow = 95,
    kWidth = 214,
};
constexpr int32_t kEverything = -1;

// An empty text counts as blank too, since the search finds nothing in it; a tab or a line break
// does not.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Lets the form go on every way out.
class UnloadingForm {
public:
    ~UnloadingForm() { form.Unload(); }
    frmRWDialogs form;
};

}  // namespace

std::string CRWFieldImage::Hyperlink() { return Table().Hyperlink(RowIndex()); }
std::string CRWFieldImage::Hyperlinks() { return Table().Hyperlinks(RowIndex()); }
std::string CRWFieldImage::ImageSource() { return Table().ImageSource(RowIndex()); }
bool CRWFieldImage::IsHyperlink() { return Table().IsHyperlink(RowIndex()); }
bool CRWFieldImage::LockAspectRatio() { return Table().LockAspectRatio(RowIndex()); }
bool CRWFieldImage::OpenInNewWindow() { return Table().OpenInNewWindow(RowIndex()); }
PictureDispPtr CRWFieldImage::Picture() { return Table().Picture(RowIndex()); }
double CRWFieldImage::PictureHeight() { return Table().PictureHeight(RowIndex()); }
double CRWFieldImage::PictureWidth() { return Table().PictureWidth(RowIndex()); }

void CRWFieldImage::SetIsHyperlink(bool value) {
    ChangeOwn(kIsHyperlink, &CRWFieldsData::IsHyperlink, &CRWFieldsData::SetIsHyperlink, value);
}
void CRWFieldImage::SetLockAspectRatio(bool value) {
    ChangeOwn(kLockAspectRatio, &CRWFieldsData::LockAspectRatio, &CRWFieldsData::SetLockAspectRatio, value);
}
void CRWFieldImage::SetOpenInNewWindow(bool value) {
    ChangeOwn(kOpenInNewWindow, &CRWFieldsData::OpenInNewWindow, &CRWFieldsData::SetOpenInNewWindow, value);
}

void CRWFieldImage::SetHyperlink(const std::string& value) {
    // The callback makes the linked flag go through this kind's own setter, with its own property
    // id.
    ChangeHyperlink(value, [this](bool linked) { SetIsHyperlink(linked); });
}

void CRWFieldImage::SetHyperlinks(const std::string& value) { ChangeHyperlinks(value); }

void CRWFieldImage::SetImageSource(const std::string& value) {
    const std::string old = ImageSource();
    // An unchanged source ends here: the picture is not loaded again, nothing is announced, and a
    // field that has left the document raises nothing.
    if (value == old) return;
    RequireLive();
    const bool blank = IsBlank(value);
    // Stored ahead of the let's own reporting, so that a source the document could not keep is
    // refused to the caller with nothing changed.
    if (!blank) Table().SetImageSource(RowIndex(), value);
    TracedReportAndSwallow(ClassName(), "ImageSource", 0, [&] {
        // The old source, picture and size all stay as they were; only the announcement goes out.
        if (blank) {
            Announce(kImageSource);
            return 0;
        }
        CRWFieldsData& table = Table();
        const int32_t row = RowIndex();
        UndoGroup group(Document().UndoStack(), RWGetPropertyName(kImageSource));
        // LetPicture is given only the row, so the new source must already be stored there.
        table.LetPicture(row);
        // A picture that did not load leaves the field as large as it was, not as large as an
        // earlier picture or, for a field that never had one, invisible.
        if (table.Picture(row)) {
            // Written straight to the table, because this kind's SetHeight and SetWidth apply the
            // aspect-ratio lock: they would drop the value when the field is not the sole
            // selection, or scale the other extent as well.
            table.SetHeight(row, table.PictureHeight(row));
            table.SetWidth(row, table.PictureWidth(row));
        }
        // The old text was read before the store above; asking ImageSource at this point would
        // give the new one.
        Record(kImageSource, Variant(old), Variant(value));
        group.Close();
        Announce(kImageSource);
        return 0;
    });
}

bool CRWFieldImage::SoleSelected() {
    // A missing layout or selection counts as no, and a field with a locked ratio then ignores a
    // new extent.
    const auto layout = Common().Layout();
    const auto selection = layout ? layout->Selection() : nullptr;
    if (!selection || selection->Mode() != RWSelectionMode::Fields) return false;
    const auto fields = selection->SelectedFields();
    return fields && fields->Count() == 1;
}

void CRWFieldImage::SetExtent(double value, bool height) {
    const auto set = height ? &CRWField::SetHeight : &CRWField::SetWidth;
    if (!LockAspectRatio()) {
        (Common().*set)(value);
        return;
    }
    if (!SoleSelected()) return;
    // Setting one extent also changes the other, and the group makes the two changes a single undo
    // step.
    UndoGroup group(Document().UndoStack(), RWGetPropertyName(height ? kHeight : kWidth));
    (Common().*set)(value);
    // The first is the picture's extent in the direction being set, the second the other one. With
    // a picture 2 high and 3 wide, setting the height to 4 gives a width of 4 * 3 / 2 = 6.
    const double along = height ? PictureHeight() : PictureWidth();
    const double across = height ? PictureWidth() : PictureHeight();
    // The natural size is 0 until a picture has loaded. The test then avoids a division by zero,
    // and only the requested extent changes.
    if (along > 0.0) {
        // Read back rather than taken from the argument, so that the proportion follows the extent
        // the field really holds.
        const double stored = height ? Common().Height() : Common().Width();
        (Common().*(height ? &CRWField::SetWidth : &CRWField::SetHeight))(stored * across / along);
    }
    group.Close();
}

void CRWFieldImage::SetHeight(double value) { SetExtent(value, true); }
void CRWFieldImage::SetWidth(double value) { SetExtent(value, false); }

void CRWFieldImage::RestoreSize() {
    TracedRaising(ClassName(), "RestoreSize", [&] {
        // The picture itself is tested, not its sizes, because the sizes of an earlier picture
        // outlive a failed load.
        if (Picture()) CRWFieldKind::Resize(PictureWidth(), PictureHeight());
    });
}

void CRWFieldImage::SelectImageSource() {
    TracedReportAndSwallow(ClassName(), "SelectImageSource", 0, [&] {
        std::string source = ImageSource();
        UnloadingForm dialogs;
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        dialogs.form.ShowImageSourceDialog(source, errorInfo, status);
        // A status that is neither Done nor Failed, as from a cancelled dialog, falls through with
        // the source unchanged.
        if (status == RWStatus::Done) {
            SetImageSource(source);
        } else if (status == RWStatus::Failed) {
            errorInfo = RWDisplayError(errorInfo);
        }
        return 0;
    });
}

void CRWFieldImage::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) {
    if (propertyId == kBackStyle) CRWFieldKind::QuerySupportedValues(propertyId, collection);
}

void CRWFieldImage::ChangeKindProperty(int32_t propertyId, const Variant& value) {
    switch (propertyId) {
        case kHyperlink: SetHyperlink(value.ToString()); break;
        case kHyperlinks: SetHyperlinks(value.ToString()); break;
        case kImageSource: SetImageSource(value.ToString()); break;
        case kIsHyperlink: SetIsHyperlink(value.ToBool()); break;
        case kLockAspectRatio: SetLockAspectRatio(value.ToBool()); break;
        case kOpenInNewWindow: SetOpenInNewWindow(value.ToBool()); break;
        default: break;
    }
}

void CRWFieldImage::LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) {
    Variant value;
    if (mode == 0) {
        const auto navigation = RWGetPropertySet(format, "FormattingNavigation");
        // SetHyperlink also sets IsHyperlink, so the format's own IsHyperlink has to be applied
        // after it to win.
        if (RWGetPropertyValue(navigation, "Hyperlink", value)) SetHyperlink(value.ToString());
        if (RWGetPropertyValue(navigation, "Hyperlinks", value)) SetHyperlinks(value.ToString());
        if (RWGetPropertyValue(navigation, "IsHyperlink", value)) SetIsHyperlink(value.ToBool());
        if (RWGetPropertyValue(navigation, "OpenInNewWindow", value)) SetOpenInNewWindow(value.ToBool());
    }
    // Unlike the navigation values, the lock is taken in every mode.
    const auto size = RWGetPropertySet(format, "FormattingSize");
    if (RWGetPropertyValue(size, "LockAspectRatio", value)) SetLockAspectRatio(value.ToBool());
}

void CRWFieldImage::LoadKindFromXML(const XMLDOMElement& element, int32_t what, int32_t) {
    // A load of selected parts takes nothing here; only a full load reads these attributes.
    if (what != kEverything) return;
    const auto read = [&](const char* name, const char* absent) { return StyleAttribute(element, name, absent); };
    SetHyperlink(read("aHy", "").ToString());
    SetHyperlinks(read("aHys", "").ToString());
    // An absent source reads as empty, which SetImageSource does not store, so a source already in
    // the row stays.
    SetImageSource(read("aIS", "").ToString());
    // Must follow SetHyperlink, whose effect on the flag it overrides: an element with aHy but
    // without aIH ends with IsHyperlink false.
    SetIsHyperlink(read("aIH", "False").ToBool());
    SetLockAspectRatio(read("aLA", "True").ToBool());
    SetOpenInNewWindow(read("aON", "True").ToBool());
}

std::shared_ptr<CRWFieldKindFace> CRWFieldImage::MakeFace() {
    // The cast is unchecked and relies on Self() being this image object.
    return std::make_shared<CRWFieldImageFace>(std::static_pointer_cast<CRWFieldImage>(Self()));
}

}  // namespace rw
