/*
 * Describes each loggable kind of change in one constant table and answers lookups in it by
 * command number. A second table, computed from the first at compile time, maps a number to its
 * row, so a lookup is a range check and one array read. The record's own kind and its inverse then
 * tell whether a replay creates something on the server. Both tables are constant, so the pointers
 * and references handed out stay valid for the whole run and are not to be freed.
 */
#include "tracking/RWCommandRecords.h"

#include <array>
#include <cstdint>
#include <string>

#include "reportwriting/RWError.h"

namespace rw {

namespace {

using T = RWCommandType;

// These four helpers fill the caption part of a row; what a source does not use is left as an
// empty text or 0.
constexpr RWCommandCaption Resource(int32_t id) { return {RWCaptionSource::Resource, id, ""}; }
constexpr RWCommandCaption GroupCaption(int32_t id) {
    return {RWCaptionSource::GroupCaption, id, ""};
}
constexpr RWCommandCaption PropertyName() { return {RWCaptionSource::PropertyName, 0, ""}; }
// Keeps the pointer alone, so the text must live as long as the table, as a string literal does.
constexpr RWCommandCaption Fixed(const char* text) { return {RWCaptionSource::Fixed, 0, text}; }

// clang-format off
constexpr RWCommandRecord kRecords[] = {
    {T::AddField, "LogCmdAddField",
     {kParamFieldContainerId, kParamFieldId, kParamFieldData}, Resource(1280), T::RemoveField},
    {T::AddGroupBy, "LogCmdAddGroupBy",
     {kParamLayoutId, kParamGroupId, kParamGroupCaption, kParamGroupByData}, GroupCaption(1052),
     T::RemoveGroupBy},
    {T::AddSubsection, "LogCmdAddSubsection",
     {kParamSectionId, kParamSubsectionId, kParamSubsectionData}, Resource(1283),
     T::RemoveSubsection},
    {T::AddTarget, "LogCmdAddTarget",
     {kParamFieldId, kParamTargetId}, Resource(16487), T::RemoveTarget},
    {T::SelectLayout, "LogCmdSelectLayout",
     {kParamOldValue, kParamNewValue}, Fixed("Activate layout"), T::SelectLayout},
    {T::ChangeCurrentPanel, "LogCmdChangeCurrentPanel",
     {kParamPanelsId, kParamOldValue, kParamNewValue}, Fixed("Scroll panels"),
     T::ChangeCurrentPanel},
    {T::ChangeDefaultDataset, "LogCmdChangeDefaultDataset",
     {kParamLayoutId, kParamOldValue, kParamNewValue}, Resource(1232), T::ChangeDefaultDataset},
    {T::ChangeDetailSorts, "LogCmdChangeDetailSorts",
     {kParamBodyId, kParamOldValue, kParamNewValue}, Resource(2931), T::ChangeDetailSorts},
    {T::DocumentProperty, "LogCmdDocumentProperty",
     {kParamProperty, kParamOldValue, kParamNewValue}, PropertyName(), T::DocumentProperty},
    {T::FieldProperty, "LogCmdFieldProperty",
     {kParamFieldId, kParamProperty, kParamOldValue, kParamNewValue}, PropertyName(),
     T::FieldProperty},
    {T::GroupProperty, "LogCmdGroupProperty",
     {kParamGroupId, kParamProperty, kParamOldValue, kParamNewValue}, PropertyName(),
     T::GroupProperty},
    {T::LayoutProperty, "LogCmdLayoutProperty",
     {kParamLayoutId, kParamProperty, kParamOldValue, kParamNewValue}, PropertyName(),
     T::LayoutProperty},
    {T::SectionProperty, "LogCmdSectionProperty",
     {kParamSectionId, kParamProperty, kParamOldValue, kParamNewValue}, PropertyName(),
     T::SectionProperty},
    {T::SubsectionProperty, "LogCmdSubsectionProperty",
     {kParamSubsectionId, kParamProperty, kParamOldValue, kParamNewValue}, PropertyName(),
     T::SubsectionProperty},
    {T::RemoveField, "LogCmdRemoveField",
     {kParamFieldContainerId, kParamFieldId, kParamFieldData}, Resource(1288), T::AddField},
    {T::RemoveGroupBy, "LogCmdRemoveGroupBy",
     {kParamLayoutId, kParamGroupId, kParamGroupByData}, Resource(1289), T::AddGroupBy},
    {T::RemoveSubsection, "LogCmdRemoveSubsection",
     {kParamSectionId, kParamSubsectionId, kParamSubsectionData}, Resource(1291),
     T::AddSubsection},
    {T::RemoveTarget, "LogCmdRemoveTarget",
     {kParamFieldId, kParamTargetId}, Resource(16488), T::AddTarget},
    {T::ChangeGroupSort, "LogCmdChangeGroupSort",
     {kParamGroupId, kParamOldValue, kParamNewValue}, Resource(2932), T::ChangeGroupSort},
};
// clang-format on

// The row of each kind, -1 for a kind nothing logs: every logged change looks its row up.
constexpr int32_t kKinds = static_cast<int32_t>(T::ChangeGroupSort) + 1;
// A row's position is not its command number: RemoveField is 20 but stands in row 14. As this runs
// at compile time, a record whose kind is kKinds or more stops the build, so a new highest kind
// must take the place of ChangeGroupSort in kKinds.
constexpr std::array<int8_t, kKinds> kRowOfKind = [] {
    std::array<int8_t, kKinds> rows{};
    rows.fill(-1);
    for (size_t row = 0; row < std::size(kRecords); ++row) {
        // Of two records with the same kind, the later row would win. An int8_t holds row numbers
        // up to 127.
        rows[static_cast<size_t>(kRecords[row].type)] = static_cast<int8_t>(row);
    }
    return rows;
}();

// Whether a change of this kind makes what only the server can make, under a key it gives.
bool MakesAnew(RWCommandType kind) {
    switch (kind) {
        case T::AddDataset:
        case T::AddField:
        case T::AddGroupBy:
        case T::AddSubsection:
        case T::AddTarget:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool RWUndoMakesAnew(RWCommandType commandType) { return RWReplayMakesAnew(commandType, true); }

bool RWReplayMakesAnew(RWCommandType commandType, bool undoing) {
    // Undoing runs the inverse, redoing the kind itself: undoing RemoveField is an AddField and
    // gives true, redoing it gives false. A value record such as FieldProperty is its own inverse
    // and gives false both ways. A kind without a record, such as the reserved 0, gives false and
    // raises nothing.
    const RWCommandRecord* record = FindCommandRecord(static_cast<int32_t>(commandType));
    return record && MakesAnew(undoing ? record->inverse : record->type);
}

const RWCommandRecord* FindCommandRecord(int32_t commandType) {
    // Checked before the number becomes an index: -1 and 26 end here, while a gap such as 3 passes
    // and gets its null from the -1 stored for it.
    if (commandType < 0 || commandType >= kKinds) return nullptr;
    const int8_t row = kRowOfKind[static_cast<size_t>(commandType)];
    return row < 0 ? nullptr : &kRecords[row];
}

const RWCommandRecord& CommandRecord(int32_t commandType) {
    const RWCommandRecord* record = FindCommandRecord(commandType);
    if (!record) {
        throw RWError(errors::InvalidProcedureCall,
                      "No change of kind " + std::to_string(commandType) + " is logged");
    }
    return *record;
}

}  // namespace rw
