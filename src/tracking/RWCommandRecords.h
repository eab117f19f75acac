#pragma once

#include <array>
#include <cstdint>

#include "tracking/RWCommandType.h"

namespace rw {

// The names under which undo commands carry their values. The replay reads them by name.
inline constexpr const char* kParamBodyId = "PARAM_BODYID";
inline constexpr const char* kParamFieldContainerId = "PARAM_FIELDCONTAINERID";
inline constexpr const char* kParamFieldData = "PARAM_FIELDDATA";
inline constexpr const char* kParamFieldId = "PARAM_FIELDID";
inline constexpr const char* kParamGroupByData = "PARAM_GROUPBYDATA";
inline constexpr const char* kParamGroupCaption = "PARAM_GROUPCAPTION";
inline constexpr const char* kParamGroupId = "PARAM_GROUPID";
inline constexpr const char* kParamLayoutId = "PARAM_LAYOUTID";
inline constexpr const char* kParamNewValue = "PARAM_NEWVALUE";
inline constexpr const char* kParamOldValue = "PARAM_OLDVALUE";
inline constexpr const char* kParamPanelsId = "PARAM_PANELSID";
inline constexpr const char* kParamProperty = "PARAM_PROPERTY";
inline constexpr const char* kParamSectionId = "PARAM_SECTIONID";
inline constexpr const char* kParamSubsectionData = "PARAM_SUBSECTIONDATA";
inline constexpr const char* kParamSubsectionId = "PARAM_SUBSECTIONID";
inline constexpr const char* kParamTargetId = "PARAM_TARGETID";

// Where the caption of a command comes from.
enum class RWCaptionSource {
    Resource,      // the message service's text of `resourceId`
    GroupCaption,  // the text of `resourceId` filled with the value of "PARAM_GROUPCAPTION"
    PropertyName,  // the display name of the property in "PARAM_PROPERTY"
    Fixed          // `text` as it stands
};

struct RWCommandCaption {
    RWCaptionSource source;
    int32_t resourceId;
    const char* text;
};

// One kind of logged change: the undo log's member that writes it, the parameters it carries in
// the order they are written, its caption, and the kind of command that undoes it. A record that
// carries "PARAM_OLDVALUE" and "PARAM_NEWVALUE" is a value record: it is its own inverse with the
// two values exchanged.
struct RWCommandRecord {
    RWCommandType type;
    const char* logMember;
    std::array<const char*, 4> params;  // unused places are null
    RWCommandCaption caption;
    RWCommandType inverse;
};

// Whether undoing a change of this kind makes something anew on the server (the undoing of a
// removal): what only the server can make, under a key it gives.
bool RWUndoMakesAnew(RWCommandType commandType);
// The same for undoing it (`undoing`) or redoing it (the redoing of an addition).
bool RWReplayMakesAnew(RWCommandType commandType, bool undoing);

// The record of a command type; null for a number that no operation logs.
const RWCommandRecord* FindCommandRecord(int32_t commandType);
// The same; raises 5 for a number that no operation logs.
const RWCommandRecord& CommandRecord(int32_t commandType);

}  // namespace rw
