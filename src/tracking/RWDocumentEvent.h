#pragma once

#include <cstdint>

namespace rw {

// The notifications a document sends its observers. The numbers travel to the host, so they are
// fixed for good.
enum class RWDocumentEvent : int32_t {
    AddDatasets = 0,
    AddFields = 1,
    AddGroups = 2,
    AddLayouts = 3,
    AddSubsections = 4,
    SelectLayout = 5,
    ChangeCurrentPanel = 6,
    ChangeDefaultDataset = 7,
    ChangeDocumentProps = 8,
    ChangeFieldsProps = 9,
    ChangeGroupProps = 10,
    ChangeLayoutProps = 11,
    ChangeSectionProps = 12,
    ChangeSelection = 13,
    ChangeSubsectionProps = 14,
    ModifySections = 15,
    MoveGroup = 16,
    MoveLayout = 17,
    RemoveDatasets = 18,
    RemoveFields = 19,
    RemoveGroups = 20,
    RemoveLayouts = 21,
    RemoveSubsections = 22
};

}  // namespace rw
