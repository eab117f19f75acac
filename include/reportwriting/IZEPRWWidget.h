#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"

namespace rw {

// One entry of the widget catalogue as the host sees it, in slot order. Never fails.
class IZEPRWWidget : public virtual IUnknown {
public:
    static constexpr std::string_view IID = "{3E0C2B71-58A4-4D0F-9B6E-2A9D71C4F0B8}";

    virtual std::string ID() const = 0;
    virtual int32_t MaxSecondaryProviders() const = 0;
    virtual int32_t MinSecondaryProviders() const = 0;
    // The localised title: the text of the entry's title resource, else its stored title.
    virtual std::string Title() const = 0;
};

}  // namespace rw
