#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/IZEPRWFieldPanel.h"

namespace rw {

// The panels of a panel stack as the host sees them; positions are 1-based. Every member raises a
// ComError on failure, the list then unchanged: a position past either end raises 9.
class IZEPRWPanels : public virtual IUnknown {
public:
    static constexpr std::string_view IID = "{C3A91F04-6E2B-4B87-9D15-7F40A8E2C6D9}";

    virtual int32_t Count() = 0;
    // The panel the stack shows; panel 1 when none was chosen yet, null for an empty list.
    virtual std::shared_ptr<IZEPRWFieldPanel> Current() = 0;
    // Raises 5 for a panel of another list.
    virtual void SetCurrent(const std::shared_ptr<IZEPRWFieldPanel>& panel) = 0;
    virtual bool Exists(const std::string& id) = 0;
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
    // A new panel at `position` (0 or past the end appends), which becomes current.
    virtual std::shared_ptr<IZEPRWFieldPanel> Insert(int32_t position) = 0;
    // Null past the end.
    virtual std::shared_ptr<IZEPRWFieldPanel> Item(int32_t position) = 0;
    virtual void Move(int32_t from, int32_t to) = 0;
    // Removes the panel. A handler's call (IZEPObservable.h) made while another call works in the
    // stack's layout is refused with 10 (errors::TemporarilyLocked) and changes nothing.
    virtual void Remove(int32_t position) = 0;
    // The next or previous panel becomes current; no wrap-around.
    virtual void SelectNext() = 0;
    virtual void SelectPrevious() = 0;
};

}  // namespace rw
