#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/dialogs/CFormatDialogItem.h"
#include "reportwriting/IFormatDialog.h"

namespace rw {

// A format target of the formatting dialog stand-in, holding every item id from its creation.
class CFormatDialogTarget : public IFormatDialogTarget {
public:
    explicit CFormatDialogTarget(std::string name = {});

    std::string Name() const override { return name_; }
    void SetName(const std::string& name) override { name_ = name; }
    int32_t Tabs() const override { return tabs_; }
    void SetTabs(int32_t tabMask) override { tabs_ = tabMask; }
    std::shared_ptr<IFormatDialogItem> Item(int32_t itemId) override { return Shown(itemId); }

    // The item for the script; raises 9 like Item.
    std::shared_ptr<CFormatDialogItem> Shown(int32_t itemId) const;

private:
    std::string name_;
    int32_t tabs_ = 0;
    std::array<std::shared_ptr<CFormatDialogItem>, kLastFormatItem - kFirstFormatItem + 1> items_;
};

}  // namespace rw
