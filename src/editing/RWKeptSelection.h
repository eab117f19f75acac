#pragma once

#include <memory>

namespace rw {

class CRWFieldsCollection;
class CRWLayout;
class CRWLayoutSelection;

// The fields a layout's selection holds, in their order, kept before something that may take them
// out of it: a field removed leaves every selection that holds it, and one made again under its ID
// comes back unselected. Once they stand again (an edit taken back, an undo step the manager kept
// where it was), Restore selects them as they were.
class RWKeptSelection {
public:
    // Keeps the selected fields; nothing outside field mode. Raises when the list cannot be made.
    explicit RWKeptSelection(CRWLayoutSelection& selection);

    // Selects the kept fields again, when the layout and each of them stand; otherwise the
    // selection stays as it is. Nothing when none were kept. Never raises.
    void Restore() const;

private:
    // Whether every kept field is still in the document, asked without a report.
    bool AllStand(CRWLayout& layout) const;

    std::weak_ptr<CRWLayout> layout_;
    std::shared_ptr<CRWFieldsCollection> ids_;
};

}  // namespace rw
