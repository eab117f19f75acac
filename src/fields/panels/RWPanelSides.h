#pragma once

#include <optional>

#include "fields/IRWFieldContainer.h"
#include "fields/simple/CRWFieldKind.h"

namespace rw {

// The measures of a panel that a panel stack decides while the panel lies in it.
enum class PanelMeasure { Left, Top, Height, Width, BorderBottomStyle };

// A panel answers Left and Top twice with different rules: as a field (the stack's rules) and as
// a field container (always 0, its fields being placed from its corner). These two sides keep
// the two answers apart, each under its own interface.
class RWPanelFieldSide : public CRWFieldKind {
public:
    double Left() override {
        if (const auto measure = StackMeasure(PanelMeasure::Left)) return *measure;
        return CRWFieldKind::Left();
    }
    double Top() override {
        if (const auto measure = StackMeasure(PanelMeasure::Top)) return *measure;
        return CRWFieldKind::Top();
    }

protected:
    // The measure the stack decides, or nothing while the panel lies in no stack.
    virtual std::optional<double> StackMeasure(PanelMeasure measure) = 0;
};

class RWPanelContainerSide : public virtual IRWFieldContainer {
public:
    double Left() final { return 0.0; }
    double Top() final { return 0.0; }
};

}  // namespace rw
