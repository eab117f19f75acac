#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "reportwriting/ISortingEditor.h"

namespace rw {

// One sort the user leaves in a part.
struct SortingChoice {
    // The key of an object the part offers; any other key gives a sort on an object of its own,
    // outside the part, as a faulty editor might.
    std::string object;
    std::string criterion;  // the key of one of the object's criteria
    bool ascending = true;
    std::string position;   // the key of one of the object's positions
    // Puts the object's next invalid sort here instead (the fields above are not read); a new
    // invalid sort when the part holds no more of them.
    bool invalid = false;

    static SortingChoice By(std::string object, std::string criterion, bool ascending = true,
                            std::string position = {}) {
        return {std::move(object), std::move(criterion), ascending, std::move(position), false};
    }
    static SortingChoice Invalid(std::string object) { return {std::move(object), {}, true, {}, true}; }
};

// What the user leaves in the parts; a part the answer leaves out is unchanged.
struct SortingAnswer {
    std::optional<std::vector<SortingChoice>> details;
    std::optional<std::vector<SortingChoice>> groupBy;
};

// The sorting editor answered by a script: a function that plays the user on what the editor was
// filled with, puts the sorts chosen in `answer` (and may leave error information) and answers
// the result. On acceptance (neither 2 nor 3) each part the answer names takes the chosen sorts,
// in order, and reads as changed. With no script it answers as a cautious headless user:
// cancelled (2).
class CSortingEditor : public ISortingEditor,
                       public ISortingEditorList,
                       public std::enable_shared_from_this<CSortingEditor> {
public:
    using Script = std::function<int32_t(ISortingEditorList& shown, SortingAnswer& answer, ErrorInfoPtr& errorInfo)>;

    explicit CSortingEditor(Script script = nullptr);

    std::shared_ptr<ISortingEditorList> Dialog() override { return shared_from_this(); }
    std::shared_ptr<ISortingEditorItem> Details() override { return details_; }
    std::shared_ptr<ISortingEditorItem> GroupBy() override { return groupBy_; }
    int32_t Show(ErrorInfoPtr& errorInfo) override;

private:
    Script script_;
    std::shared_ptr<ISortingEditorItem> details_;
    std::shared_ptr<ISortingEditorItem> groupBy_;
};

}  // namespace rw
