#pragma once

#include <memory>
#include <string>

#include "reportwriting/IZEPRWFieldImage.h"

namespace rw {

class CRWFieldImage;

// An image handle's own members as the host sees them; each goes to the handle's member of the
// same name, any failure reaching the host as a ComError. It joins the common field face of the
// kinds, which answers FieldInfo; on its own it answers null there.
class CRWFieldImageFace : public virtual IZEPRWFieldImage {
public:
    explicit CRWFieldImageFace(std::shared_ptr<CRWFieldImage> image) : image_(std::move(image)) {}

    std::shared_ptr<IZEPRWField> FieldInfo() override { return nullptr; }
    std::string Hyperlink() override;
    void SetHyperlink(const std::string& value) override;
    std::string ImageSource() override;
    void SetImageSource(const std::string& value) override;
    bool IsHyperlink() override;
    void SetIsHyperlink(bool value) override;
    bool LockAspectRatio() override;
    void SetLockAspectRatio(bool value) override;
    bool OpenInNewWindow() override;
    void SetOpenInNewWindow(bool value) override;
    PictureDispPtr Picture() override;
    double PictureHeight() override;
    double PictureWidth() override;
    void RestoreSize() override;
    void SelectImageSource() override;

private:
    template <class Body>
    auto Call(Body&& body) const;

    std::shared_ptr<CRWFieldImage> image_;
};

}  // namespace rw
