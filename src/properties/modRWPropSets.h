#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/IRWServerDocument.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IPropertySets.h"
#include "reportwriting/server/IServerObject.h"

// The library's one access layer to the property sets of server objects: by set name and
// property name, or by set id and property number; the codecs of values whose server form
// differs from the model's; the project defaults a document reads when it loads.
namespace rw {

// The property sets the library addresses. Every other part names a set through these.
namespace propset {
// Addressed by name.
inline constexpr std::string_view FormattingAppearance = "FormattingAppearance";
inline constexpr std::string_view FormattingPosition = "FormattingPosition";
inline constexpr std::string_view FormattingSize = "FormattingSize";
inline constexpr std::string_view FormattingBorder = "FormattingBorder";
inline constexpr std::string_view FormattingPatterns = "FormattingPatterns";
inline constexpr std::string_view FormattingFont = "FormattingFont";
inline constexpr std::string_view FormattingAlignment = "FormattingAlignment";
inline constexpr std::string_view FormattingNumber = "FormattingNumber";
inline constexpr std::string_view FormattingPadding = "FormattingPadding";
inline constexpr std::string_view FormattingNavigation = "FormattingNavigation";
inline constexpr std::string_view FormattingLine = "FormattingLine";
inline constexpr std::string_view FormattingHTML = "FormattingHTML";
inline constexpr std::string_view FilterDetailsFormatProperties = "FilterDetailsFormatProperties";
inline constexpr std::string_view FormattingCrosstab = "FormattingCrosstab";
inline constexpr std::string_view FormattingView = "FormattingView";
inline constexpr std::string_view FormattingTransitions = "FormattingTransitions";
inline constexpr std::string_view FormattingWidget = "FormattingWidget";
inline constexpr std::string_view FormattingSection = "FormattingSection";
inline constexpr std::string_view FormattingGroup = "FormattingGroup";
inline constexpr std::string_view FormattingLayout = "FormattingLayout";
inline constexpr std::string_view AnalyticalEngineProperties = "AnalyticalEngineProperties";
inline constexpr std::string_view GraphInfo = "GraphInfo";
inline constexpr std::string_view TemplateFormatting = "Template Formatting";

// Addressed by id, exactly as written (two hold lower-case letters).
inline constexpr std::string_view NumberId = "C32AEBC144CD11D5920000C04F37DCF8";
inline constexpr std::string_view AlignmentId = "C32AEBC244CD11D5920000C04F37DCF8";
inline constexpr std::string_view FontId = "C32AEBC344CD11D5920000C04F37DCF8";
inline constexpr std::string_view BorderId = "C32AEBC444CD11D5920000C04F37DCF8";
inline constexpr std::string_view PatternsId = "C32AEBC544CD11D5920000C04F37DCF8";
inline constexpr std::string_view PaddingId = "7AA7976B7C7D475DBAF30A629D82D2F9";
inline constexpr std::string_view PositionId = "167DB2BD34D64826BC72E2210449344A";
inline constexpr std::string_view SizeId = "9082FA5A8AC34E319C198C4BB523F00B";
inline constexpr std::string_view AppearanceId = "F5B88901FF6E427E8D42DD3E200E5018";
inline constexpr std::string_view NavigationId = "92E7DF6A6DCE4CA5BBC965171EE8ECA9";
inline constexpr std::string_view LineId = "BB6C48875F3F4DC589134FF0E5B08E4C";
inline constexpr std::string_view CrosstabId = "BF04BDE80FF64682B3553662293DD337";
inline constexpr std::string_view ViewId = "31FB047CF275E3C3989AEB3549CAE15B";
inline constexpr std::string_view TransitionsId = "36E8E02CCD0149f389676D7377EAF991";
inline constexpr std::string_view WidgetId = "2732351B7AFF4d6483C0E862CE685EA4";
inline constexpr std::string_view SelectorId = "3AB272292AB0443A9A2CFA7F17C9A001";
inline constexpr std::string_view SectionId = "7259D25EC5B64394ABEBC34F01CE2B5A";
inline constexpr std::string_view GroupId = "2ED84F2BF7ED414A8ED20B2433FB3026";
inline constexpr std::string_view DocumentId = "31FB047CF27543C3989AEB3543A0E18B";
inline constexpr std::string_view PageSetupId = "94D733871DC645799F75BEA53B77BC08";
inline constexpr std::string_view DocumentSettingId = "70342C41C1294C558935AC014C70F11F";
inline constexpr std::string_view ZIndexId = "38F2C9E75C564641BF474741AB6F4129";
inline constexpr std::string_view ConditionalFormattingId = "50C7D0D77CF911D3B92D00C04F2233EA";

// Project sets, reached by number through the project services.
inline constexpr int32_t ProjectFont = 58;
inline constexpr int32_t ProjectCurrency = 56;
}  // namespace propset

// A numbered set and the named set that holds the same kind of values ("" when it has none).
struct RWNumberedSet {
    std::string_view id;
    std::string_view twin;
};

// Every numbered set, one row per set, with its twin.
std::span<const RWNumberedSet> RWNumberedSets();

// The four project defaults. Each document keeps its own, read when it loads, so documents from
// different projects never see each other's fonts or currencies.
struct RWProjectDefaults {
    std::string DefaultFontName;
    std::string DefaultFontScript;
    std::string DefaultCurrencyPosition;
    std::string DefaultCurrencySymbol;
};

// Reads the four defaults from the project of the definition into `defaults`: the default values
// of "Name" and "Script" (project set 58), "CurrencyPosition" and "CurrencySymbol" (set 56). A
// null definition does nothing. Traps nothing: a server failure reaches the caller, and the
// values read before it stay.
void RWLoadCurrencySettings(const std::shared_ptr<IDefinitionSource>& definition,
                            RWProjectDefaults& defaults);

// The object's set of that name; null when the object has none or anything fails.
std::shared_ptr<IPropertySet> RWGetPropertySet(const std::shared_ptr<IServerObject>& object,
                                               std::string_view setName);

// True with the property's value (its default while it has none of its own) in `value`; false,
// with `value` as it was, when the set is null or the property cannot be read.
bool RWGetPropertyValue(const std::shared_ptr<IPropertySet>& set, std::string_view name,
                        Variant& value);

// True with the numbered value in `value`, the caller's default standing in for a value never
// set unless `noDefault`; false with `value` Empty (not the default) when the read fails.
bool RWGetPropertyValueByIndex(const std::shared_ptr<IServerObject>& object, std::string_view setId,
                               int32_t number, const Variant& defaultValue, Variant& value,
                               bool noDefault);

// Writes the named property; a value equal to the server's default resets the property to its
// default instead. A failure is reported and answers false.
bool RWSaveVKBPropertyValue(const std::shared_ptr<IPropertySet>& set, std::string_view name,
                            const Variant& value);

// Writes the numbered property; a value equal to a non-Empty default is written as Empty, which
// readers turn back into that default. Any failure answers false without a report.
bool RWSavePropertyValueByIndex(const std::shared_ptr<IServerObject>& object, std::string_view setId,
                                int32_t number, const Variant& defaultValue, const Variant& value);

// The 1-based position of the selector widget (list 1) whose rsl path is the text without its
// blanks; 0 for blank text, no match, or any failure.
int32_t RWGetWidgetIndex(const IRWServerDocument& document, const std::string& rslPath);

// The 1-based position of the grid/graph widget (list 0) the format's widget set shows, found by
// rsl path or, without one, by class name; 0 when it shows none, none matches, or anything fails.
int32_t RWLoadWidgetIndex(const IRWServerDocument& document, const std::shared_ptr<IServerObject>& format);

// The gradient variant (0-5) the format's pattern set holds; 0 when it cannot be read.
int32_t RWLoadGradientVariant(const std::shared_ptr<IServerObject>& format);

// Writes the gradient variant as angle, x and y offset. Status 3 only when the procedure itself
// is interrupted (the writes swallow their own failures); `errorInfo` is left untouched.
RWStatus RWSaveGradientVariant(const std::shared_ptr<IServerObject>& format, int32_t variant,
                               ErrorInfoPtr& errorInfo);

// Whether a format keeps the gradient variant: 0-5. A save keeps any other as variant 2.
bool RWIsGradientVariant(int32_t variant);
// Raises 5 for a variant a format does not keep, so that no field holds one its save would change.
void RWRequireGradientVariant(int32_t variant);

// The transition duration code (0-5); 3 for a value not in the table and for a failed read.
int32_t RWLoadTransitionDuration(const std::shared_ptr<IServerObject>& format);

// The transition effect code (0-17); 0 when transitions are off or cannot be read, 1 for a name
// not in the table.
int32_t RWLoadTransitionType(const std::shared_ptr<IServerObject>& format);

// What a save writes for a transition: the effect name of a code ("" for 0 and for any code
// outside 0-17) and the milliseconds of a duration code (0 for any code outside 0-5).
std::string_view RWTransitionEffectName(int32_t code);
int32_t RWTransitionMilliseconds(int32_t code);

// The server node keys of the field's secondary data providers, joined with ","; "" when it has
// none. A provider whose field cannot be resolved is left out and the others are still listed.
std::string RWGetSDPList(const IRWServerDocument& document, const std::string& fieldID);

// Registers a secondary-data-provider reference of the field for every node key of the list.
// A failure ends the walk; the references added before it stay.
void RWLoadSDPList(IRWServerDocument& document, const std::string& list, const std::string& fieldID);

}  // namespace rw
