#include <algorithm>

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWSelectedFields.h"
#include "fields/CRWSelectedFieldsIterator.h"
#include "fields/IRWField.h"
#include "formatting/CRWDocumentProperties.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";
constexpr int32_t kAlignToGridCaption = 2709;

// What an alignment lines the fields up on.
enum class Edge {
    Low,     // left edges or tops: the smallest position
    High,    // right edges or bottoms: the largest far edge
    Centre,  // centres or middles of the selection's bounding box
};

struct AlignRow {
    int32_t command;
    int32_t caption;  // message id of the undo step
    bool horizontal;
    Edge edge;
};

constexpr AlignRow kAlignRows[] = {
    {2, 977, false, Edge::High},   // bottoms
    {3, 978, true, Edge::Centre},  // centres
    {4, 979, true, Edge::Low},     // left edges
    {5, 980, false, Edge::Centre}, // middles
    {6, 981, true, Edge::High},    // right edges
    {8, 982, false, Edge::Low},    // tops
};

const AlignRow& AlignRowOf(int32_t command) {
    for (const auto& row : kAlignRows) {
        if (row.command == command) return row;
    }
    throw RWError(errors::InvalidProcedureCall, "No alignment for this command");
}

// The bounds of the fields along the axis: the smallest position and the largest far edge.
struct Span {
    double low = 0.0;
    double high = 0.0;
};

}  // namespace

void CRWLayoutCommands::QueryCmdAlignHorizontally(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdAlignHorizontally", errorInfo, status, [&] {
        enabled = SelectedFieldCount() >= 2;
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::QueryCmdAlignVertically(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdAlignVertically", errorInfo, status, [&] {
        enabled = SelectedFieldCount() >= 2 && InSingleContainer();
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::Align(int32_t command, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Align", errorInfo, status, [&] {
        const AlignRow& row = AlignRowOf(command);
        const auto fields = WalkSelectedFields();
        // Reading the span first leaves no empty step behind when a field cannot be read.
        Span span;
        bool first = true;
        while (fields->MoveNext()) {
            const auto field = CurrentField(*fields);
            const double low = GetLeftOrTop(*field, row.horizontal);
            const double high = low + GetWidthOrHeight(*field, row.horizontal);
            span.low = first || low < span.low ? low : span.low;
            span.high = first || high > span.high ? high : span.high;
            first = false;
        }
        const double centre = span.low + (span.high - span.low) / 2;

        UndoGroup group(Document().UndoStack(), RWResourceText(row.caption));
        fields->Reset();
        while (fields->MoveNext()) {
            const auto field = CurrentField(*fields);
            const double size = GetWidthOrHeight(*field, row.horizontal);
            const double target = row.edge == Edge::Low    ? span.low
                                  : row.edge == Edge::High ? span.high - size
                                                           : centre - size / 2;
            SetLeftOrTop(*field, row.horizontal, target);
        }
        group.Close();
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::AlignToGrid(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "AlignToGrid", errorInfo, status, [&] {
        const auto fields = WalkLiveSelectedFields();
        CRWDocument& document = Document();
        UndoGroup group(document.UndoStack(), RWResourceText(kAlignToGridCaption));
        while (fields->MoveNext()) {
            const auto field = CurrentField(*fields);
            // The steps are read for every field, so a grid changed by a field's own edit counts.
            auto& properties = *RWRequire(document.Properties(), "document properties");
            field->Move(SnapToGrid(field->Left(), properties.GridX()), SnapToGrid(field->Top(), properties.GridY()));
        }
        group.Close();
        return RWStatus::Done;
    });
}

}  // namespace rw
