#pragma once

#include <cstdint>
#include <string>

#include "fields/simple/CRWFieldKind.h"
#include "reportwriting/IPictureDisp.h"

namespace rw {

// A field that shows a picture taken from a file or a web address, its source. Setting the source
// loads the picture and gives the field the picture's natural size; with the aspect ratio locked,
// setting one extent of the only selected field sets the other to keep the proportions. Like a
// text field it can carry hyperlinks.
class CRWFieldImage : public CRWFieldKind {
public:
    std::string Hyperlink();
    // Also sets IsHyperlink to whether the text is not empty, in one undo group.
    void SetHyperlink(const std::string& value);
    std::string Hyperlinks();
    // One undo record and the document marked changed; no group and no notification.
    void SetHyperlinks(const std::string& value);
    std::string ImageSource();
    // Stores the source, loads its picture and gives the field the picture's natural size, as one
    // undo step with one notification. A text of spaces only (or empty) is refused with one
    // notification and nothing stored. A picture that cannot be loaded leaves Picture empty and
    // the field's size as it was; the source is still stored, logged and notified. Raises 5 on a
    // field that has left the document and for a source the document could not keep (no UTF-8 of
    // XML characters), nothing changed; any later failure is reported.
    void SetImageSource(const std::string& value);
    bool IsHyperlink();
    void SetIsHyperlink(bool value);
    bool LockAspectRatio();
    void SetLockAspectRatio(bool value);
    bool OpenInNewWindow();
    void SetOpenInNewWindow(bool value);
    // The picture the source loaded; null when none loaded or the last load failed.
    PictureDispPtr Picture();
    // The natural size of the last picture that loaded, inches; 0 before any.
    double PictureHeight();
    double PictureWidth();
    // Gives the field its picture's natural size as one undo step; nothing without a picture.
    void RestoreSize();
    // Lets the user choose a new source in the image-source dialog and sets it; a cancelled
    // dialog changes nothing, a failing one is shown to the user. Failures are reported.
    void SelectImageSource();

    RWFieldType FieldType() override { return RWFieldType::Image; }
    // With the aspect ratio unlocked, the shared let. Locked, only while the field's layout has
    // exactly one field selected: the extent and the other one in proportion to the picture, in
    // one undo group; otherwise the value is ignored.
    void SetHeight(double value) override;
    void SetWidth(double value) override;
    // The shared list of back styles; nothing for any other property.
    void QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) override;

protected:
    std::shared_ptr<CRWFieldKindFace> MakeFace() override;
    const char* ClassName() const override { return "CRWFieldImage"; }
    void ChangeKindProperty(int32_t propertyId, const Variant& value) override;
    void LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) override;
    void LoadKindFromXML(const XMLDOMElement& element, int32_t what, int32_t except) override;

private:
    // The extent let of the height (`height`) or the width, with the aspect-ratio lock.
    void SetExtent(double value, bool height);
    // Whether the field's layout is in field mode with exactly one field selected.
    bool SoleSelected();
};

}  // namespace rw
