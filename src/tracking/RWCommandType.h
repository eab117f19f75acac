#pragma once

#include <cstdint>

namespace rw {

// The kinds of logged change. The numbers are kept in the undo history and read by the replay,
// so they are fixed for good; the gaps are numbers never assigned.
enum class RWCommandType : int32_t {
    AddDataset = 0,  // reserved: adding a dataset clears the history instead
    AddField = 1,
    AddGroupBy = 2,
    AddSubsection = 4,
    AddTarget = 5,
    SelectLayout = 6,
    ChangeCurrentPanel = 7,
    ChangeDefaultDataset = 9,
    ChangeDetailSorts = 10,
    DocumentProperty = 11,
    FieldProperty = 12,
    MoveGroupBy = 13,  // reserved: no operation logs it
    GroupProperty = 14,
    LayoutProperty = 15,
    SectionProperty = 16,
    SubsectionProperty = 17,
    RemoveDataset = 19,  // reserved: removing a dataset clears the history instead
    RemoveField = 20,
    RemoveGroupBy = 21,
    RemoveSubsection = 23,
    RemoveTarget = 24,
    ChangeGroupSort = 25
};

}  // namespace rw
