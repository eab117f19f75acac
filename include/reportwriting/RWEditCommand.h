#pragma once

#include <cstdint>

#include "reportwriting/RWPropertyID.h"

namespace rw {

// The edit commands a host runs on what is selected (IZEPRWSelection::ExecuteEditCmd, QueryEditCmd),
// numbered First-Last; any other number is no command. Most commands stand for a property: they
// set it to the command's argument (RWEditCommandFor finds the command of a property). The others
// have an operation of their own and are named here; a number in range that is neither is a
// command that is never enabled.
namespace RWEditCommand {
inline constexpr int32_t First = 0;
inline constexpr int32_t Last = 266;

inline constexpr int32_t AddSubsectionBefore = 0;  // before the selected strip
inline constexpr int32_t AddSubsectionAfter = 1;
inline constexpr int32_t AlignBottoms = 2;
inline constexpr int32_t AlignCentres = 3;
inline constexpr int32_t AlignLeftEdges = 4;
inline constexpr int32_t AlignMiddles = 5;
inline constexpr int32_t AlignRightEdges = 6;
inline constexpr int32_t AlignToGrid = 7;
inline constexpr int32_t AlignTops = 8;
inline constexpr int32_t ApplyDefaults = 10;
inline constexpr int32_t CheckEdges = 33;
inline constexpr int32_t Copy = 34;
inline constexpr int32_t Cut = 35;
inline constexpr int32_t Delete = 40;
inline constexpr int32_t DistributeHorizontally = 41;
inline constexpr int32_t DistributeHorizontallyOverPage = 42;  // over the page's width
inline constexpr int32_t DistributeVertically = 43;
inline constexpr int32_t DistributeVerticallyOverSubsection = 44;  // over the strip's height
inline constexpr int32_t Duplicate = 47;
inline constexpr int32_t InsertAutoText = 86;  // the argument names the kind of auto text
inline constexpr int32_t InsertLink = 87;
inline constexpr int32_t InsertPanelStackSelector = 88;
inline constexpr int32_t NudgeDown = 116;
inline constexpr int32_t NudgeLeft = 117;
inline constexpr int32_t NudgeRight = 118;
inline constexpr int32_t NudgeUp = 119;
inline constexpr int32_t InsertPanelAfter = 130;  // after the current panel of the selected stack
inline constexpr int32_t InsertPanelBefore = 131;
inline constexpr int32_t AppendPanel = 132;
inline constexpr int32_t InsertPanelAtStart = 133;
inline constexpr int32_t MovePanelTowardStart = 134;
inline constexpr int32_t MovePanelTowardEnd = 135;
inline constexpr int32_t ShowNextPanel = 136;
inline constexpr int32_t ShowPreviousPanel = 137;
inline constexpr int32_t RemovePanel = 138;
inline constexpr int32_t Paste = 140;
inline constexpr int32_t PasteFormatting = 141;
inline constexpr int32_t RestoreImageSize = 149;
inline constexpr int32_t SelectAll = 160;
inline constexpr int32_t SetDefaults = 174;
inline constexpr int32_t SizeToGrid = 182;
inline constexpr int32_t SizeToNarrowest = 183;
inline constexpr int32_t SizeToShortest = 184;
inline constexpr int32_t SizeToTallest = 185;
inline constexpr int32_t SizeToWidest = 186;
inline constexpr int32_t ToggleAllCondFormatting = 229;
inline constexpr int32_t BringForward = 263;
inline constexpr int32_t BringToFront = 264;
inline constexpr int32_t SendBackward = 265;
inline constexpr int32_t SendToBack = 266;
}  // namespace RWEditCommand

inline constexpr bool RWIsEditCommand(int32_t command) {
    return command >= RWEditCommand::First && command <= RWEditCommand::Last;
}

// The commands that stand for a property, as runs in which command and property id rise
// together: commands first-last set property ids first-last.
struct RWEditCommandRun {
    int32_t firstCommand;
    int32_t lastCommand;
    int32_t firstProperty;
    int32_t lastProperty;
};

inline constexpr RWEditCommandRun kEditCommandRuns[] = {
    {9, 9, 0, 0},         {11, 13, 1, 3},       {14, 31, 5, 22},      {36, 36, 23, 23},
    {38, 38, 25, 25},     {45, 46, 27, 28},     {48, 49, 29, 30},     {51, 64, 32, 45},
    {65, 68, 47, 50},     {69, 69, 52, 52},     {70, 85, 52, 67},     {89, 100, 68, 79},
    {105, 115, 84, 94},   {120, 120, 95, 95},   {122, 125, 97, 100},  {142, 147, 106, 111},
    {150, 152, 113, 115}, {158, 159, 122, 123}, {161, 173, 124, 136}, {175, 181, 137, 143},
    {187, 194, 144, 151}, {203, 214, 160, 171}, {217, 218, 174, 175}, {220, 228, 177, 185},
    {230, 261, 186, 217}, {262, 262, 219, 219},
};

// The command that sets `property` (the first, where two do); -1 when no command stands for it.
constexpr int32_t RWEditCommandFor(RWPropertyID property) {
    const auto id = static_cast<int32_t>(property);
    for (const RWEditCommandRun& run : kEditCommandRuns) {
        if (id >= run.firstProperty && id <= run.lastProperty) return run.firstCommand + (id - run.firstProperty);
    }
    return -1;
}

}  // namespace rw
