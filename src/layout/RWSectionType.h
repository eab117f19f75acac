#pragma once

#include <cstdint>

#include "reportwriting/RWSectionType.h"

namespace rw {

// One row per kind of band: the server's section type of its node and the resource of its name.
struct RWSectionTypeRow {
    RWSectionType kind;
    int32_t serverCode;
    int32_t textId;
};

// Indexed by RWSectionType.
inline constexpr RWSectionTypeRow kSectionTypeRows[] = {
    {RWSectionType::DetailFooter, 12, 1292}, {RWSectionType::DetailHeader, 10, 1293},
    {RWSectionType::Detail, 11, 998},        {RWSectionType::GroupFooter, 8, 1298},
    {RWSectionType::GroupHeader, 7, 1299},   {RWSectionType::PageFooter, 5, 1294},
    {RWSectionType::PageHeader, 4, 1295},    {RWSectionType::ReportFooter, 3, 1296},
    {RWSectionType::ReportHeader, 2, 1297},
};

// The kind of band whose node has the server section type `serverCode`; false when none has.
constexpr bool RWSectionTypeFromServerCode(int32_t serverCode, RWSectionType& kind) {
    for (const RWSectionTypeRow& row : kSectionTypeRows) {
        if (row.serverCode != serverCode) continue;
        kind = row.kind;
        return true;
    }
    return false;
}

}  // namespace rw
