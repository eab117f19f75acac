#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/IPictureDisp.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWField.h"

namespace rw {

// An image field's own properties as the host sees them. Every member raises a ComError on
// failure (5, the old value kept, for a text the document could not keep, as IZEPRWField says).
class IZEPRWFieldImage : public virtual IUnknown {
public:
    static constexpr std::string_view IID = "{2BD7AC4B-7823-479C-8811-5162DDE21648}";

    // The same object as a field.
    virtual std::shared_ptr<IZEPRWField> FieldInfo() = 0;
    virtual std::string Hyperlink() = 0;
    virtual void SetHyperlink(const std::string& value) = 0;
    // Setting a source loads its picture and gives the field the picture's natural size.
    virtual std::string ImageSource() = 0;
    virtual void SetImageSource(const std::string& value) = 0;
    virtual bool IsHyperlink() = 0;
    virtual void SetIsHyperlink(bool value) = 0;
    virtual bool LockAspectRatio() = 0;
    virtual void SetLockAspectRatio(bool value) = 0;
    virtual bool OpenInNewWindow() = 0;
    virtual void SetOpenInNewWindow(bool value) = 0;
    // Null when no picture is loaded.
    virtual PictureDispPtr Picture() = 0;
    // The natural size of the last picture that loaded, inches.
    virtual double PictureHeight() = 0;
    virtual double PictureWidth() = 0;
    virtual void RestoreSize() = 0;
    virtual void SelectImageSource() = 0;
};

}  // namespace rw
