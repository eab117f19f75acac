#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWSelectedFields.h"
#include "fields/CRWSelectedFieldsIterator.h"
#include "fields/IRWField.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWSubsection.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";
constexpr int32_t kDistributeCaption = 3853;

// How a distribution command spreads the fields.
struct DistributeForm {
    bool horizontal;
    bool relativeToPage;  // from 0 to the document's width or the subsection's height
};

DistributeForm DistributeFormOf(int32_t command) {
    switch (command) {
        case 41: return {true, false};
        case 42: return {true, true};
        case 43: return {false, false};
        case 44: return {false, true};
        default: throw RWError(errors::InvalidProcedureCall, "No distribution for this command");
    }
}

// One selected field along the axis, read once before anything moves.
struct Extent {
    double position;
    double size;
    double across;  // its position on the other axis, which breaks ties of position
};

// The selection positions (0-based) of the first and the last field along the axis: the first
// has the least position (then the least position across), the last the greatest far edge (then
// the greater size, then the greater position across). A complete tie keeps the earlier field.
void GetFirstAndLastFieldIndeces(const std::vector<Extent>& extents, size_t& first, size_t& last) {
    first = last = 0;
    double lowest = extents[0].position;
    double highest = extents[0].position + extents[0].size;
    for (size_t i = 1; i < extents.size(); ++i) {
        const Extent& at = extents[i];
        const double end = at.position + at.size;
        if (at.position < lowest || (at.position == lowest && at.across < extents[first].across)) {
            lowest = at.position;
            first = i;
        }
        const Extent& held = extents[last];
        if (end > highest ||
            (end == highest && (at.size > held.size || (at.size == held.size && at.across > held.across)))) {
            highest = end;
            last = i;
        }
    }
}

}  // namespace

void CRWLayoutCommands::QueryCmdDistribute(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdDistribute", errorInfo, status, [&] {
        enabled = SelectedFieldCount() >= 3 && InSingleContainer();
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::QueryCmdDistributeRTP(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdDistributeRTP", errorInfo, status, [&] {
        enabled = SelectedFieldCount() >= 2 && InSingleContainer();
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::Distribute(int32_t command, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Distribute", errorInfo, status, [&] {
        const DistributeForm form = DistributeFormOf(command);
        // Every field is read before the step opens: a gone one stops the command unchanged.
        const auto fields = WalkSelectedFields();
        std::vector<Extent> extents;
        std::shared_ptr<CRWSubsection> firstSubsection;
        double total = 0.0;
        while (fields->MoveNext()) {
            const auto field = RWRequire(QueryInterface<IRWField>(fields->Current()), "selected field");
            const Extent extent{GetLeftOrTop(*field, form.horizontal), GetWidthOrHeight(*field, form.horizontal),
                                GetLeftOrTop(*field, !form.horizontal)};
            if (extents.empty() && form.relativeToPage && !form.horizontal) firstSubsection = field->Subsection();
            extents.push_back(extent);
            total += extent.size;
        }
        if (extents.size() < 2) return RWStatus::Done;

        double low = 0.0;
        double high = 0.0;
        if (!form.relativeToPage) {
            low = extents[0].position;
            high = extents[0].position + extents[0].size;
            for (const Extent& extent : extents) {
                low = extent.position < low ? extent.position : low;
                high = extent.position + extent.size > high ? extent.position + extent.size : high;
            }
        } else if (form.horizontal) {
            high = RWRequire(Document().Properties(), "document properties")->Width();
        } else {
            high = RWRequire(firstSubsection, "subsection of the first field")->Height();
        }

        std::vector<double> positions(extents.size());
        for (size_t i = 0; i < extents.size(); ++i) positions[i] = extents[i].position;
        std::vector<int32_t> order;
        SortArrayOfDoubles(positions, order);

        CRWDocument& document = Document();
        CRWStorage& storage = *RWRequire(document.Storage(), "registry");
        CRWSelectedFields& selected = *RWRequire(Selection().SelectedFields(), "selected fields");
        // The walk lends one handle, so a field out of selection order is fetched by its key.
        const auto place = [&](size_t at, double position) {
            const std::string* id = selected.IDAt(static_cast<int32_t>(at) + 1);
            if (!id) throw RWError::MissingObject("selected key");
            const auto field = RWRequire(QueryInterface<IRWField>(storage.GetObject(*id)), "selected field");
            SetLeftOrTop(*field, form.horizontal, position);
        };

        UndoGroup group(document.UndoStack(), RWResourceText(kDistributeCaption));
        const double n = static_cast<double>(extents.size());
        if (high - low < total) {
            // The fields do not fit side by side: their centres go to even steps of the span.
            const double step = (high - low) / (n + 1);
            size_t first = 0;
            size_t last = 0;
            GetFirstAndLastFieldIndeces(extents, first, last);
            for (size_t k = 0; k < order.size(); ++k) {
                const auto at = static_cast<size_t>(order[k]);
                if (at == first || at == last) continue;
                const double size = extents[at].size;
                double p = low + static_cast<double>(k + 1) * step - size / 2;
                if (p + size > high) p = high - size;
                if (p < low) p = low;
                place(at, p);
            }
            if (form.relativeToPage) {
                place(first, low);
                const double end = high - extents[last].size;
                place(last, end < low ? low : end);
            }
        } else {
            const double gap = (high - low - total) / (n - 1);
            double before = 0.0;
            for (size_t k = 0; k < order.size(); ++k) {
                const auto at = static_cast<size_t>(order[k]);
                place(at, low + before + gap * static_cast<double>(k));
                before += extents[at].size;
            }
        }
        group.Close();
        return RWStatus::Done;
    });
}

}  // namespace rw
