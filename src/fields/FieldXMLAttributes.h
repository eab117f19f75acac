#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fields/FieldRecord.h"
#include "platform/xml/XMLDOMElement.h"

// The attributes of a field's "eC" and "eS" elements as data: which record member each carries,
// how it is written, when it is left out, when it is read and what its absence gives. The writer,
// the reader and the check of a payload before a paste all walk these tables.

namespace rw {

enum class FieldXMLEncoding : uint8_t {
    Integer,       // 32-bit decimal
    Double,        // C-locale number text
    Boolean,       // "True" / "False"
    Escaped,       // text through RWReplaceWithEscapeChars
    Stored,        // an ID or a list of IDs, written as it is
    NumberText,    // an integer offered as escaped text, so never equal to its numeric default
    DataSourceID,  // the ID of the DataSource's server object; only when there is one
    TemplateID,    // the ID of the template's server object; never read back here
    ProviderIDs,   // the field's secondary data providers from the reference registry
};

// When the reader takes an attribute: a group is read when `what` has its bit and `except` has
// not; All only when `what` is -1; None never.
enum class FieldXMLGroup : int32_t { None = 0, Name = 1, Position = 2, Format = 4, All = -1 };

using FieldXMLMember = std::variant<std::monostate, int32_t FieldRecord::*, bool FieldRecord::*,
                                    double FieldRecord::*, std::string FieldRecord::*>;

struct FieldXMLAttribute {
    const char* name;
    int32_t guard;        // the property the kind must offer; 0 every kind
    bool everyShape;      // shapes carry it whatever the catalogue says
    int32_t onlyKind;     // 0, or the one kind that carries it
    FieldXMLMember member;
    FieldXMLEncoding encoding;
    bool always;          // written whatever the value; else left out at the default
    double number;        // the default of a number or Boolean (non-zero is True)
    const char* text;     // the default of a text
    FieldXMLGroup group;
    bool kept;            // an absent attribute keeps the member; else it gives the default
    bool gradient = false;  // a gradient variant: a value no format keeps is refused
    bool noneAtZero = false;  // a 0 stands for none and reads as the default
};

// "eC": the common attributes, in writing order.
std::span<const FieldXMLAttribute> FieldXMLCommonAttributes();
// "eS": the style and kind attributes, in writing order.
std::span<const FieldXMLAttribute> FieldXMLStyleAttributes();
// The position of `name` in FieldXMLStyleAttributes; -1 for a name not there.
int32_t FieldXMLStyleAttributeIndex(std::string_view name);

// Whether fields of `fieldType` carry the attribute. False for a code outside 1-9.
bool FieldXMLAttributeApplies(const FieldXMLAttribute& attribute, int32_t fieldType);
// FieldXMLAttributeApplies for each of FieldXMLStyleAttributes in order, for `fieldType`, kept
// while the thread's catalogue of kinds stays as it was. Null for a code outside 1-9, and when
// the catalogue would refuse a question (no runtime, no kind table): ask each attribute then.
const std::vector<char>* FieldXMLStyleAttributesApplying(int32_t fieldType);
// An attribute as the writer takes it: its row, its name measured once, and what the writer reads
// resolved from the row once (the member by its own type, the default in the member's type), so
// that each of the many attributes a field leaves at their defaults costs a load and a compare.
struct FieldXMLStep {
    const FieldXMLAttribute* attribute;
    std::string_view name;
    FieldXMLEncoding encoding;
    bool always;
    int32_t integer;        // the default of an Integer; of a Boolean, 1 for True
    double number;          // the default of a Double
    std::string_view text;  // the default of a text
    // The member the encoding reads (none for the special encodings).
    union Member {
        int32_t FieldRecord::*integer = nullptr;
        bool FieldRecord::*flag;
        double FieldRecord::*number;
        std::string FieldRecord::*text;
    } member;
};
// The "eC" attributes as steps, in writing order.
std::span<const FieldXMLStep> FieldXMLCommonSteps();
// The style attributes fields of `fieldType` carry, as steps in writing order, kept as
// FieldXMLStyleAttributesApplying keeps its answers (null when it answers null).
const std::vector<FieldXMLStep>* FieldXMLStyleStepsKept(int32_t fieldType);
// The same worked out now, each attribute asked through FieldXMLAttributeApplies (which reports
// what the catalogue refuses); empty for a code outside 1-9.
std::vector<FieldXMLStep> FieldXMLStyleStepsFor(int32_t fieldType);
// Whether the reader takes the attribute under the masks.
bool FieldXMLAttributeRead(const FieldXMLAttribute& attribute, int32_t what, int32_t except);

// Stores the attribute's text in the member of `row` as the encoding reads it, or its absence
// (`text` null). Raises 13 for a number or Boolean that does not convert and 6 for an integer
// out of range; the row keeps its value then. The special encodings (data source, template,
// providers) are left to the caller and store nothing here.
void ReadFieldXMLAttribute(const FieldXMLAttribute& attribute, const std::string_view* text, FieldRecord& row);

// Which attributes a field element holds, by their place: those of "eC" first (in the order of
// FieldXMLCommonAttributes), then those of "eS" (FieldXMLStyleAttributes).
inline constexpr std::size_t kFieldXMLAttributeCount = 125;
using FieldXMLPresence = std::bitset<kFieldXMLAttributeCount>;

// Reads the "eC" and "eS" attributes of a field element into `row` (of the kind row.FieldType)
// under the masks, as the field reader does; `dataSource` is called with the text of a non-empty
// "aDS" (none: passed over). With `present`, also notes which of the attributes read were there.
// Raises 5 for an element without "eC", or without "eS" when one of its attributes is due, and
// what ReadFieldXMLAttribute raises; the members read before stay.
void ReadFieldXMLAttributes(const XMLDOMElement& field, int32_t what, int32_t except, FieldRecord& row,
                            const std::function<void(std::string_view)>& dataSource,
                            FieldXMLPresence* present = nullptr);
// ReadFieldXMLAttributes answering what stopped it ("" when nothing did) instead of raising it.
std::string ReadFieldXMLAttributesOrReason(const XMLDOMElement& field, int32_t what, int32_t except, FieldRecord& row,
                                           const std::function<void(std::string_view)>& dataSource,
                                           FieldXMLPresence* present = nullptr);
// What stops a paste from reading the element's attributes for a field of `fieldType`: the
// reader run on a scratch row. "" when nothing does; else the reason.
std::string CheckFieldXMLAttributes(const XMLDOMElement& field, int32_t fieldType, int32_t what, int32_t except);
// The kind of `field` when it has the shape of a whole "eF": "aF" a number from 1 to 9, "eC" and
// "eS" present. Raises 5 with the reason otherwise.
int32_t FieldElementKind(const XMLDOMElement& field);
// Raises 5, saying that a field element is malformed and why.
[[noreturn]] void RefuseFieldElement(const std::string& reason);
// Raises 5 with the reason unless `field` is a whole "eF": of the shape FieldElementKind asks
// for, every attribute of its "eC" and "eS" readable.
void CheckFieldElement(const XMLDOMElement& field);

}  // namespace rw
