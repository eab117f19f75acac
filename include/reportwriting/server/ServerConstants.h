#pragma once

#include <cstdint>

#include "reportwriting/RWError.h"

// Numbers the library and the analytics server agree on. The library only passes most of them on;
// the in-memory server gives them their meaning.
namespace rw::server {

// Services a session hands out through IServerSession::GetService.
inline constexpr int32_t kInstanceService = 32;
inline constexpr int32_t kManipulatorFactory = 43;

// Object types of server objects.
inline constexpr int32_t kTypeCustomGroup = 1;
inline constexpr int32_t kTypeTemplate = 2;
inline constexpr int32_t kTypeReport = 3;
inline constexpr int32_t kTypeMetric = 4;
inline constexpr int32_t kTypeAutostyle = 6;
inline constexpr int32_t kTypeAttribute = 12;
inline constexpr int32_t kTypeDimension = 14;
inline constexpr int32_t kTypeForm = 21;
inline constexpr int32_t kTypeFormat = 23;
inline constexpr int32_t kTypeSearch = 39;  // made by the object source, never kept in it
inline constexpr int32_t kTypeObjectCollection = 40;  // likewise
inline constexpr int32_t kTypeConsolidation = 47;
inline constexpr int32_t kTypeDocument = 55;

// ExtendedFlags bit of an object that lives inside another one (a format object of a node).
inline constexpr int32_t kEmbedded = 0x8000;

// The three node trees of a document definition.
inline constexpr int32_t kTreeContent = 1;
inline constexpr int32_t kTreePageHeader = 2;
inline constexpr int32_t kTreePageFooter = 3;

// Node types of definition nodes.
inline constexpr int32_t kNodeSection = 1;
inline constexpr int32_t kNodeTemplate = 3;
inline constexpr int32_t kNodeFieldGroup = 4;
inline constexpr int32_t kNodeControl = 6;

// Server section types: the subtype of a section node, answered as its SectionType.
inline constexpr int32_t kSectionContainer = 1;
inline constexpr int32_t kSectionReportHeader = 2;
inline constexpr int32_t kSectionReportFooter = 3;
inline constexpr int32_t kSectionPageHeader = 4;
inline constexpr int32_t kSectionPageFooter = 5;
inline constexpr int32_t kSectionGroupBy = 6;
inline constexpr int32_t kSectionGroupHeader = 7;
inline constexpr int32_t kSectionGroupFooter = 8;
inline constexpr int32_t kSectionBody = 9;
inline constexpr int32_t kSectionDetailHeader = 10;
inline constexpr int32_t kSectionDetail = 11;
inline constexpr int32_t kSectionDetailFooter = 12;
inline constexpr int32_t kSectionSubsection = 13;
inline constexpr int32_t kSectionControlGroupBy = 15;
inline constexpr int32_t kSectionPanelStack = 16;
inline constexpr int32_t kSectionPanel = 17;

// Origins of a template: its own, or linked to its data source.
inline constexpr int32_t kTemplateOwn = 1;
inline constexpr int32_t kTemplateLinked = 2;

// Control types of field nodes.
inline constexpr int32_t kControlShape = 1;
inline constexpr int32_t kControlImage = 2;
inline constexpr int32_t kControlText = 3;
inline constexpr int32_t kControlLine = 7;

// Result codes the server fails with, as signed 32-bit numbers.
namespace failures {
inline constexpr int32_t ElementNotFound = errors::ElementNotFound;  // no node of that key
inline constexpr int32_t ObjectNotFound = 0x80041004 - 0x100000000LL;  // no such server object
inline constexpr int32_t BadIndex = 0x8002000B - 0x100000000LL;        // no item at that name/index
inline constexpr int32_t InvalidArgument = 0x80070057 - 0x100000000LL;
inline constexpr int32_t NoInterface = 0x80004002 - 0x100000000LL;      // not an object of ours
inline constexpr int32_t NotSupported = 438;  // the object has no such member
}  // namespace failures

}  // namespace rw::server
