/*
 * Reads and writes the formatting properties that server objects keep in property sets, by name or
 * by set id and number, and translates some of them between the server's values and the small
 * integer codes used by the callers. The two numbered functions are the base: the widget, gradient
 * and transition code goes through them, partly by way of ReadNumbered, which raises on failure.
 * Most entry points run inside a trap that turns a failure into a fixed fallback, so a caller sees
 * a default code, false or a null pointer instead of an exception. Saving a value equal to its
 * default does not store that value, so reading and saving must agree on the default. The last two
 * functions convert a field's secondary data providers to and from a comma-separated list of keys.
 */
#include "properties/modRWPropSets.h"

#include <array>
#include <optional>

#include "platform/com/modTextRules.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/gridgraph/IRWReferences.h"
#include "fields/gridgraph/IRWWidgets.h"

namespace rw {

namespace {

constexpr const char* kPropSets = "modRWPropSets";
constexpr int32_t kSecondaryDataProviders = 122;  // the property id the providers belong to
// These choose which list of the widget catalogue FindWidget searches. A position is meaningful
// only together with its list.
constexpr int32_t kGridGraphWidgets = 0;
constexpr int32_t kSelectorWidgets = 1;

constexpr RWNumberedSet kNumberedSets[] = {
    {propset::NumberId, propset::FormattingNumber},
    {propset::AlignmentId, propset::FormattingAlignment},
    {propset::FontId, propset::FormattingFont},
    {propset::BorderId, propset::FormattingBorder},
    {propset::PatternsId, propset::FormattingPatterns},
    {propset::PaddingId, propset::FormattingPadding},
    {propset::PositionId, propset::FormattingPosition},
    {propset::SizeId, propset::FormattingSize},
    {propset::AppearanceId, propset::FormattingAppearance},
    {propset::NavigationId, propset::FormattingNavigation},
    {propset::LineId, propset::FormattingLine},
    {propset::CrosstabId, propset::FormattingCrosstab},
    {propset::ViewId, propset::FormattingView},
    {propset::TransitionsId, propset::FormattingTransitions},
    {propset::WidgetId, propset::FormattingWidget},
    {propset::SelectorId, ""},
    {propset::SectionId, propset::FormattingSection},
    {propset::GroupId, propset::FormattingGroup},
    {propset::DocumentId, ""},
    {propset::PageSetupId, ""},
    {propset::DocumentSettingId, ""},
    {propset::ZIndexId, ""},
    {propset::ConditionalFormattingId, ""},
};

// Where each project default comes from.
struct ProjectDefaultSource {
    int32_t set;
    const char* property;
    // A pointer to the member to fill, so that one loop can write different fields of
    // RWProjectDefaults.
    std::string RWProjectDefaults::*target;
};
// A further default needs only a row here, as long as its target is a string.
constexpr ProjectDefaultSource kProjectDefaults[] = {
    {propset::ProjectFont, "Name", &RWProjectDefaults::DefaultFontName},
    {propset::ProjectFont, "Script", &RWProjectDefaults::DefaultFontScript},
    {propset::ProjectCurrency, "CurrencyPosition", &RWProjectDefaults::DefaultCurrencyPosition},
    {propset::ProjectCurrency, "CurrencySymbol", &RWProjectDefaults::DefaultCurrencySymbol},
};

// Gradient variant: angle (7), x offset (8), y offset (9) of the pattern set.
struct Gradient {
    int32_t angle;
    int32_t xOffset;
    int32_t yOffset;
};
// The position in the array is the variant code, so the order must not change.
// RWLoadGradientVariant holds the reverse mapping as literals; a changed or added row needs a
// matching change there.
constexpr Gradient kGradients[] = {
    {0, 0, 0},    // 0
    {0, 100, 0},  // 1
    {90, 0, 0},   // 2
    {90, 0, 100}, // 3
    {0, 50, 0},   // 4
    {90, 0, 50},  // 5
};
constexpr int32_t kGradientAngle = 7;
constexpr int32_t kGradientXOffset = 8;
constexpr int32_t kGradientYOffset = 9;

// Transition duration code -> milliseconds on the server; compared in the order -1, 400, 700,
// 1000, 1500, 2000 when read.
constexpr std::array<int32_t, 6> kDurations = {-1, 2000, 1500, 1000, 700, 400};
// Code 3 stands for 1000 ms in the table above. It is used both for a duration that matches no
// entry and for a failed read.
constexpr int32_t kDurationOfUnknown = 3;
constexpr int32_t kTransitionOn = 1;
constexpr int32_t kTransitionEffect = 2;
constexpr int32_t kTransitionDuration = 3;

// Transition effect names by code, from 1.
constexpr std::array<std::string_view, 17> kEffects = {
    "Auto",     "GlowWithBlur", "Glow",        "Blur",      "Iris",     "WipeDown",
    "WipeUp",   "WipeLeft",     "WipeRight",   "Fade",      "ZoomBlur", "Interpolate",
    "SlideLeft", "SlideRight",  "SlideTop",    "SlideBottom", "ZoomCentered",
};

// Widget set numbers.
constexpr int32_t kWidgetRslPath = 1;
// Used for the lookup only when no path is stored; see RWLoadWidgetIndex.
constexpr int32_t kWidgetClassName = 2;
constexpr int32_t kWidgetShown = 3;

// A numbered read that raises when it fails, for codecs that treat any failure alike.
Variant ReadNumbered(const std::shared_ptr<IServerObject>& format, std::string_view setId,
                     int32_t number, const Variant& defaultValue) {
    Variant value;
    // The last argument lets the default replace an empty value, so only a real failure gets past
    // this test. The error raised then ends the caller's whole trapped block and gives that
    // caller's fallback.
    if (!RWGetPropertyValueByIndex(format, setId, number, defaultValue, value, false)) {
        throw RWError(errors::InvalidProcedureCall, "The property cannot be read");
    }
    return value;
}

// The first position of the list whose entry's text (as `member` answers it) equals `wanted`.
int32_t FindWidget(const IRWServerDocument& document, int32_t list, const Variant& wanted,
                   std::string (IRWWidget::*member)() const) {
    auto widgets = RWRequire(document.Widgets(), "widget catalogue");
    // Catalogue positions start at 1, which leaves 0 free to mean that nothing was found. If
    // several widgets match, the first one wins.
    for (int32_t position = 1; position <= widgets->Count(list); ++position) {
        auto widget = RWRequire(widgets->Item(list, position), "widget");
        // `member` selects the text to compare, RslPath or Fqcn, so one search serves both kinds
        // of lookup.
        if (VariantEquals(wanted, Variant(((*widget).*member)()))) return position;
    }
    return 0;
}

}  // namespace

// The span refers to a constant array with static storage, so it stays valid and the caller owns
// nothing.
std::span<const RWNumberedSet> RWNumberedSets() { return kNumberedSets; }

void RWLoadCurrencySettings(const std::shared_ptr<IDefinitionSource>& definition,
                            RWProjectDefaults& defaults) {
    // Without a definition the defaults keep the values they came in with.
    if (!definition) return;
    for (const auto& source : kProjectDefaults) {
        // Nothing is trapped in this function: a missing object anywhere in the chain reaches the
        // caller as an error, and the defaults of earlier rows are already written by then.
        auto object = RWRequire(definition->ServerObject(), "definition object");
        auto project = RWRequire(RWRequire(object->ObjectSource(), "object source")->ProjectServices(),
                                 "project services");
        auto set = RWRequire(project->PropertySet(source.set), "project property set");
        // Takes the property's default value, not its current one. The member access binds before
        // the pointer-to-member operator, so this assigns to the field that `source.target` points
        // to.
        defaults.*source.target = RWRequire(set->Item(source.property), "property")->DefaultValue().ToString();
    }
}

// Answers null when the object, its sets or the named set cannot be had. RWGetPropertyValue
// accepts that null, so the two can be chained without a test in between.
std::shared_ptr<IPropertySet> RWGetPropertySet(const std::shared_ptr<IServerObject>& object,
                                               std::string_view setName) {
    return TrapSilently(std::shared_ptr<IPropertySet>(), [&] {
        return RWRequire(RWRequire(object, "server object")->PropertySets(), "property sets")->Item(setName);
    });
}

bool RWGetPropertyValue(const std::shared_ptr<IPropertySet>& set, std::string_view name,
                        Variant& value) {
    if (!set) return false;
    return TrapSilently(false, [&] {
        // The assignment is the last step that can take effect, so on failure `value` keeps what
        // the caller had in it. RWGetPropertyValueByIndex differs: it clears the value first.
        value = RWRequire(set->Item(name), "property")->Value();
        return true;
    });
}

bool RWGetPropertyValueByIndex(const std::shared_ptr<IServerObject>& object, std::string_view setId,
                               int32_t number, const Variant& defaultValue, Variant& value,
                               bool noDefault) {
    // Cleared before anything can fail, so after a false result the caller holds an empty value
    // and not an old one.
    value = Variant();
    return TrapSilently(false, [&] {
        auto sets = RWRequire(object, "server object")->PropertySets();
        Variant read = RWRequire(QueryInterface<IPropertyDefaults>(sets), "numbered property sets")
                           ->PropertyValue(setId, number);
        // An empty value means that nothing is stored under this number. With noDefault set, the
        // caller receives the empty value and can tell unset from set to the default.
        if (read.IsEmpty() && !noDefault) read = defaultValue;
        value = std::move(read);
        return true;
    });
}

bool RWSaveVKBPropertyValue(const std::shared_ptr<IPropertySet>& set, std::string_view name,
                            const Variant& value) {
    // Unlike the other accessors here, a failed save by name is reported under this module's name
    // before false is returned.
    return ReportAndSwallow(kPropSets, "RWSaveVKBPropertyValue", false, [&] {
        auto property = RWRequire(RWRequire(set, "property set")->Item(name), "property");
        // A value equal to the default is not stored as a value of its own; the property is
        // switched to use its default instead.
        if (VariantEquals(value, property->DefaultValue())) {
            property->SetUseDefault(true);
        } else {
            property->SetValue(value);
        }
        return true;
    });
}

bool RWSavePropertyValueByIndex(const std::shared_ptr<IServerObject>& object, std::string_view setId,
                                int32_t number, const Variant& defaultValue, const Variant& value) {
    return TrapSilently(false, [&] {
        // An empty default means that the caller knows of none, and then the value is written as
        // it is, even if it is empty itself.
        const bool isDefault = !defaultValue.IsEmpty() && VariantEquals(value, defaultValue);
        auto sets = RWRequire(object, "server object")->PropertySets();
        // A default is written as an empty value, which the numbered read turns back into the
        // default passed to it. Reading with another default than the one used for saving would
        // therefore give a different value.
        RWRequire(QueryInterface<IPropertyDefaults>(sets), "numbered property sets")
            ->SetPropertyValue(setId, number, isDefault ? Variant() : value);
        return true;
    });
}

int32_t RWGetWidgetIndex(const IRWServerDocument& document, const std::string& rslPath) {
    // A path of blanks only answers 0 without touching the catalogue.
    const std::string path(TrimBlanks(rslPath));
    if (path.empty()) return 0;
    return TrapSilently(0, [&] {
        return FindWidget(document, kSelectorWidgets, Variant(path), &IRWWidget::RslPath);
    });
}

int32_t RWLoadWidgetIndex(const IRWServerDocument& document, const std::shared_ptr<IServerObject>& format) {
    return TrapSilently(0, [&] {
        // A widget that is not shown counts as none, whatever path or class name is still stored.
        // The flag defaults to false, so a format with nothing stored also gives 0.
        if (!ReadNumbered(format, propset::WidgetId, kWidgetShown, Variant(false)).ToBool()) return 0;
        const Variant path = ReadNumbered(format, propset::WidgetId, kWidgetRslPath, Variant(""));
        // A stored path decides alone: if the catalogue has no such path the answer is 0, and the
        // class name is not tried.
        if (!path.ToString().empty()) {
            return FindWidget(document, kGridGraphWidgets, path, &IRWWidget::RslPath);
        }
        const Variant className = ReadNumbered(format, propset::WidgetId, kWidgetClassName, Variant(""));
        return FindWidget(document, kGridGraphWidgets, className, &IRWWidget::Fqcn);
    });
}

int32_t RWLoadGradientVariant(const std::shared_ptr<IServerObject>& format) {
    return TrapSilently(0, [&] {
        const auto read = [&](int32_t number) {
            Variant value;
            // The result is not tested, so a failed read yields an empty value for this one part,
            // whereas ReadNumbered would abandon the whole load.
            RWGetPropertyValueByIndex(format, propset::PatternsId, number, Variant(int32_t{0}), value, false);
            return value;
        };
        // Only the angle is taken as a whole number; an offset must be exactly 50 or 100.
        const auto offsetCode = [&](int32_t number, int32_t at50, int32_t at100, int32_t otherwise) {
            const Variant offset = read(number);
            return VariantEquals(offset, Variant(50)) ? at50 : VariantEquals(offset, Variant(100)) ? at100 : otherwise;
        };
        // The angle decides which offset counts. A non-zero angle looks at the y offset: 100 gives
        // 3, 50 gives 5, anything else 2. With angle 0 the x offset is used: 100 gives 1, 50 gives
        // 4, anything else 0. The other offset is ignored.
        if (read(kGradientAngle).ToLong() != 0) return offsetCode(kGradientYOffset, 5, 3, 2);
        return offsetCode(kGradientXOffset, 4, 1, 0);
    });
}

RWStatus RWSaveGradientVariant(const std::shared_ptr<IServerObject>& format, int32_t variant,
                               ErrorInfoPtr&) {
    return TrapSilently(RWStatus::Failed, [&] {
        // Every variant outside the table draws at 90 degrees without offsets, as variant 2.
        const Gradient& gradient = RWIsGradientVariant(variant) ? kGradients[variant] : kGradients[2];
        // This is the default handed to the three saves: a part that is 0 is written as empty and
        // loads as 0 again. All three parts are written for any variant, so going from 3 to 2 also
        // clears the y offset of 100.
        const Variant noDefault(int32_t{0});
        RWSavePropertyValueByIndex(format, propset::PatternsId, kGradientAngle, noDefault, Variant(gradient.angle));
        RWSavePropertyValueByIndex(format, propset::PatternsId, kGradientXOffset, noDefault, Variant(gradient.xOffset));
        RWSavePropertyValueByIndex(format, propset::PatternsId, kGradientYOffset, noDefault, Variant(gradient.yOffset));
        return RWStatus::Done;
    });
}

bool RWIsGradientVariant(int32_t variant) { return variant >= 0 && variant < static_cast<int32_t>(std::size(kGradients)); }

// The strict counterpart to saving: variant 6 raises here, while RWSaveGradientVariant would store
// it as variant 2. The range in the message is fixed text and must follow the table.
void RWRequireGradientVariant(int32_t variant) {
    if (!RWIsGradientVariant(variant))
        throw RWError(errors::InvalidProcedureCall, "No gradient variant " + std::to_string(variant) + ": a format keeps 0-5");
}

int32_t RWLoadTransitionDuration(const std::shared_ptr<IServerObject>& format) {
    return TrapSilently(kDurationOfUnknown, [&] {
        // Nothing stored reads as -1 and so gives code 0, while a read that fails gives
        // kDurationOfUnknown.
        const Variant value = ReadNumbered(format, propset::TransitionsId, kTransitionDuration, Variant(int32_t{-1}));
        for (const int32_t code : {0, 5, 4, 3, 2, 1}) {
            if (VariantEquals(value, Variant(kDurations[static_cast<size_t>(code)]))) return code;
        }
        // A duration between the known steps is not rounded to the nearest: 600 ms gives code 3,
        // not 4 or 5.
        return kDurationOfUnknown;
    });
}

int32_t RWLoadTransitionType(const std::shared_ptr<IServerObject>& format) {
    return TrapSilently(0, [&] {
        if (!ReadNumbered(format, propset::TransitionsId, kTransitionOn, Variant(false)).ToBool()) return 0;
        const std::string name = ReadNumbered(format, propset::TransitionsId, kTransitionEffect, Variant("")).ToString();
        for (size_t index = 0; index < kEffects.size(); ++index) {
            // Codes start at 1 because 0 means that transitions are off; \"Fade\" at index 9 gives
            // 10. The name must match exactly, including case.
            if (kEffects[index] == name) return static_cast<int32_t>(index + 1);
        }
        // Transitions are on but the name is unknown or absent, so the first effect, Auto, is
        // answered rather than 0.
        return 1;
    });
}

std::string_view RWTransitionEffectName(int32_t code) {
    // Code 0 has no effect name, so it gives an empty view like any code beyond the list. Other
    // results point to constant text and need no copy to stay valid.
    if (code < 1 || code > static_cast<int32_t>(kEffects.size())) return {};
    return kEffects[static_cast<size_t>(code - 1)];
}

int32_t RWTransitionMilliseconds(int32_t code) {
    // Code 0 is valid and answers -1, while a code outside the table answers 0; a caller must not
    // treat the two alike. Code 2 gives 1500.
    if (code < 0 || code >= static_cast<int32_t>(kDurations.size())) return 0;
    return kDurations[static_cast<size_t>(code)];
}

std::string RWGetSDPList(const IRWServerDocument& document, const std::string& fieldID) {
    // Declared outside the trap so that keys gathered before a failure are still returned.
    std::string keys;
    TrapSilently(0, [&] {
        auto references = RWRequire(document.References(), "references");
        // Clusters are looked up by field id and property id joined with a comma, so a field
        // \"K5\" is sought as \"K5,122\".
        auto cluster = references->GetCluster(fieldID + "," + std::to_string(kSecondaryDataProviders));
        if (!cluster) return 0;
        for (int32_t position = 1; position <= cluster->Count(); ++position) {
            auto reference = cluster->Item(position);
            // The inner trap covers a single provider. Without it, one unresolved reference would
            // end the loop through the outer trap and lose the keys after it.
            const auto key = TrapSilently(std::optional<std::string>(), [&] {
                return std::optional<std::string>(document.FieldCOMKey(RWRequire(reference, "reference")->TargetObjectID()));
            });
            if (!key) continue;  // a provider that cannot be resolved does not hide the others
            if (!keys.empty()) keys += ",";
            keys += *key;
        }
        return 0;
    });
    return keys;
}

void RWLoadSDPList(IRWServerDocument& document, const std::string& list, const std::string& fieldID) {
    const std::string text(TrimBlanks(list));
    if (text.empty()) return;
    // If adding a reference raises, loading stops there; the providers added before it stay, and
    // the caller is not told.
    TrapSilently(0, [&] {
        auto references = RWRequire(document.References(), "references");
        for (size_t start = 0;;) {
            const size_t comma = text.find(',', start);
            ErrorInfoPtr errorInfo;
            RWStatus status = RWStatus::Failed;
            // Without a further comma, `comma` is npos and the length exceeds what is left, so
            // substr takes the rest of the text. For \"A, B\" the first pass gives \"A\", and the
            // second starts at 2 and trims \" B\" to \"B\".
            const std::string key(TrimBlanks(std::string_view(text).substr(start, comma - start)));
            // A provider that cannot be made yet is passed over; the keys after it still load.
            if (auto provider = document.NewSDP(fieldID, key, errorInfo, status)) references->Add(provider);
            // Tested only after the key has been handled, since the last key has no comma behind
            // it.
            if (comma == std::string::npos) return 0;
            start = comma + 1;
        }
    });
}

}  // namespace rw
