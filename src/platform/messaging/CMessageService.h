#pragma once

#include <string_view>
#include <unordered_map>

#include "reportwriting/IMessagePictures.h"
#include "reportwriting/IMessageService.h"

namespace rw {

// Texts by resource id from the catalogue built into the library (resources/messages.txt):
// one text per line, "id<TAB>text", lines starting with '#' ignored.
class CMessageService : public IMessageService, public IMessagePictures {
public:
    CMessageService();
    // A service over another catalogue in the same format (tests, other languages).
    explicit CMessageService(std::string_view catalogue);

    std::string GetInitText(int32_t which) override;
    void Initialize(const std::string& initText, const Variant& option, ErrorInfoPtr& errorInfo,
                    RWStatus& status) override;
    std::string GetString(int32_t resourceId) override;
    // The built-in pictures: 108, the attribute glyph of list views.
    PictureDispPtr GetPicture(int32_t resourceId, int32_t width, int32_t height) override;
    void PrepareForm(const UnknownPtr& form, Variant& first, Variant& second,
                     Variant& third) override;

private:
    std::unordered_map<int32_t, std::string> texts_;
};

}  // namespace rw
