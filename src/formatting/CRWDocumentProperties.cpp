/*
 * Keeps a document's property values in one array indexed by table row, and moves them between
 * that array, the server definition and XML. The generated setters and ChangeProperty lead to
 * ApplyChange, which stores a value and then notifies and logs it; the default grid style is an
 * object and goes through SetDefaultGridStyle instead. Load and Save walk one mapping table, each
 * in its own key order, and loading bypasses the change tracking. A second array, `kept_`, holds
 * the values as last loaded or saved, so that Save can recognise unchanged borders and background.
 * Initialize must attach the document before work that needs it, and Terminate detaches it.
 */
#include "formatting/CRWDocumentProperties.h"

#include <utility>

#include "core/CRWDocument.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWKeepableValue.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "formatting/CRWDocumentPropertiesFace.h"
#include "platform/com/modTextRules.h"
#include "properties/RWApplyPropValues.h"
#include "properties/RWPropertyKind.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/server/ISearch.h"
#include "reportwriting/server/IServerSession.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/RWPropertyChange.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

using namespace docprops;

constexpr const char* kClass = "CRWDocumentProperties";
// The undo caption of a list of changes made without one of its own.
constexpr const char* kDefaultCaption = "Format Document";
// What a save stores as the version, whatever the document was loaded with.
constexpr int32_t kSavedVersion = 1;
// The flags the server expects of a search object.
constexpr int32_t kSearchFlags = 131072;

// The server's codes of the graph format and quality.
constexpr int32_t kGraphFormatOn = 10;
constexpr int32_t kGraphFormatOff = 0;
// Accepted as "off" when loading but not produced when saving: a loaded 11 becomes false, and
// false is turned into 0.
constexpr int32_t kGraphFormatOlderOff = 11;
constexpr int32_t kGraphQualityOn = 96;
constexpr int32_t kGraphQualityOff = 288;

// The view modes of a document saved before the view-mode properties existed, from its one flag.
struct OlderViewModes {
    int32_t enabled;
    int32_t defaultMode;
};
// LoadViewModes takes the first pair when the old flag cannot be read, the second when it is true
// and the third when it is false.
constexpr OlderViewModes kOlderFlagUnreadable{1, 1};
constexpr OlderViewModes kOlderFlagSet{6, 4};
constexpr OlderViewModes kOlderFlagClear{5, 1};

// A stored value as the member keeps it.
Variant LoadedValue(Load load, const Variant& value) {
    // Each conversion fixes the type held in the array, so later comparisons in ApplyChange and
    // SaveStored are between values of one type.
    switch (load) {
        case Load::ToLong: return Variant(value.ToLong());
        case Load::ToText: return Variant(value.ToString());
        case Load::GraphFormat: {
            // Any code other than 0 and 11 counts as on, so 10 gives true and so would a code not
            // listed here.
            const double code = value.ToDouble();
            return Variant(code != kGraphFormatOff && code != kGraphFormatOlderOff);
        }
        // The quality is a threshold, not a match: 96 gives true, while 288 and anything above it
        // give false.
        case Load::GraphQuality: return Variant(value.ToDouble() < kGraphQualityOff);
        case Load::ToBoolean:
        case Load::ByName: return Variant(value.ToBool());
        default: return Variant();  // the style and the view modes are read by their own steps
    }
}

// Notifies and logs a stored change as its change behaviour says, the notification first.
void Track(const RWChangeTrackers& trackers, Change change, int32_t id, const Variant& oldValue,
           const Variant& newValue) {
    // Undo is the one behaviour that skips the notification. NotifyUndo passes both tests, while
    // Notify and NotifyAlways pass only this one and leave no undo record.
    if (change != Change::Undo) {
        ErrorInfoPtr errorInfo;  // reported by the hub; the change stands
        RWStatus status = RWStatus::Failed;
        NotifyPropertyChange(*trackers.observers, RWPropertyOwner::Document, {}, id, errorInfo, status);
    }
    if (change == Change::NotifyUndo || change == Change::Undo) {
        LogPropertyChange(*trackers.undoStack, RWPropertyOwner::Document, {}, id, oldValue, newValue);
    }
}

// The first matching row wins. A member without a row gets the first row of the table, so pass
// only members that have one.
constexpr const ServerRow& MappingOf(Row member) {
    for (const ServerRow& row : kServerMapping)
        if (row.member == member) return row;
    return kServerMapping[0];
}

// The older documents' view flag is the one row without a member.
constexpr const ServerRow& kOlderViewFlag = MappingOf(Row::Count);

// Reads a numbered property with the row's load default.
bool ReadStored(const std::shared_ptr<IServerObject>& definition, const ServerRow& row, Variant& value) {
    // The result tells the caller whether `value` may be used. On false, LoadStored keeps the
    // member as it is and LoadViewModes turns to its next source.
    return RWGetPropertyValueByIndex(definition, SetIdentifier(row.set), row.number,
                                     row.loadDefault.ToVariant(), value, false);
}

// Load and Save call this first, so a document without a definition raises before a value is read
// or written.
std::shared_ptr<IServerObject> DefinitionOf(CRWDocument& document) {
    return RWRequire(QueryInterface<IServerObject>(document.VKBDocumentDefinition()), "document definition");
}

std::shared_ptr<IObjectSource> ObjectSourceOf(CRWDocument& document) {
    return RWRequire(RWRequire(document.VKBSession(), "server session")->ObjectSource(), "object source");
}

}  // namespace

// Fills the array before a document is attached; Initialize fills it again.
CRWDocumentProperties::CRWDocumentProperties() { SetStartingValues(); }

// ---- Getters and setters ----

#define RW_DOCUMENT_READ_Boolean ToBool
// These four names are completed by token pasting: the kind written in a table row selects the
// Variant conversion its getter uses.
#define RW_DOCUMENT_READ_Long ToLong
#define RW_DOCUMENT_READ_Double ToDouble
#define RW_DOCUMENT_READ_Text ToString
// Produces one getter and one setter. A Long row named X becomes X(), which returns
// Stored(Row::X).ToLong(), and SetX(value), which passes the value to ApplyChange under Row::X.
#define RW_DOCUMENT_DEFINE_VALUE(kind, Member)                                                \
    RW_DOCUMENT_TYPE_##kind CRWDocumentProperties::Member() {                                 \
        return Stored(Row::Member).RW_DOCUMENT_READ_##kind();                                 \
    }                                                                                         \
    void CRWDocumentProperties::Set##Member(RW_DOCUMENT_TYPE_##kind value) {                  \
        ApplyChange(Row::Member, Variant(std::move(value)));                                  \
    }
#define RW_DOCUMENT_DEFINE_Boolean(Member) RW_DOCUMENT_DEFINE_VALUE(Boolean, Member)
#define RW_DOCUMENT_DEFINE_Long(Member) RW_DOCUMENT_DEFINE_VALUE(Long, Member)
#define RW_DOCUMENT_DEFINE_Double(Member) RW_DOCUMENT_DEFINE_VALUE(Double, Member)
#define RW_DOCUMENT_DEFINE_Text(Member) RW_DOCUMENT_DEFINE_VALUE(Text, Member)
#define RW_DOCUMENT_DEFINE_Style(Member)  // the default grid style has members of its own
// Second stage of the dispatch: the change behaviour has let the row through, and now its kind
// picks the macro that writes the members.
#define RW_DOCUMENT_DEFINE_SETTABLE(kind, Member) RW_DOCUMENT_DEFINE_##kind(Member)
// These four take no parameters themselves. Each is replaced by the name of the settable macro,
// which then picks up the arguments that follow it.
#define RW_DOCUMENT_DEFINE_NotifyUndo RW_DOCUMENT_DEFINE_SETTABLE
#define RW_DOCUMENT_DEFINE_Undo RW_DOCUMENT_DEFINE_SETTABLE
#define RW_DOCUMENT_DEFINE_Notify RW_DOCUMENT_DEFINE_SETTABLE
#define RW_DOCUMENT_DEFINE_NotifyAlways RW_DOCUMENT_DEFINE_SETTABLE
#define RW_DOCUMENT_DEFINE_ReadOnly(kind, Member)  // each read-only member is written out below
// First stage: the row's change behaviour picks the macro, and the id, initial value and remaining
// columns are dropped. A new behaviour in the table needs a macro of its own here, or the
// expansion will not compile.
#define RW_DOCUMENT_DEFINE(id, Member, kind, initial, change, ...) \
    RW_DOCUMENT_DEFINE_##change(kind, Member)

// All generated getters and setters are defined at this point; the helper macros are removed right
// after it.
RW_DOCUMENT_PROPERTY_TABLE(RW_DOCUMENT_DEFINE)

#undef RW_DOCUMENT_DEFINE
#undef RW_DOCUMENT_DEFINE_ReadOnly
#undef RW_DOCUMENT_DEFINE_NotifyAlways
#undef RW_DOCUMENT_DEFINE_Notify
#undef RW_DOCUMENT_DEFINE_Undo
#undef RW_DOCUMENT_DEFINE_NotifyUndo
#undef RW_DOCUMENT_DEFINE_SETTABLE
#undef RW_DOCUMENT_DEFINE_Style
#undef RW_DOCUMENT_DEFINE_Text
#undef RW_DOCUMENT_DEFINE_Double
#undef RW_DOCUMENT_DEFINE_Long
#undef RW_DOCUMENT_DEFINE_Boolean
#undef RW_DOCUMENT_DEFINE_VALUE

std::string CRWDocumentProperties::DefaultGridStyleID() {
    // No style reads as an empty ID. SetDefaultGridStyle logs that same empty text for "none", and
    // ChangeProperty turns it back into no style.
    return defaultGridStyle_ ? defaultGridStyle_->ID() : std::string();
}

std::string CRWDocumentProperties::DefaultGridStyleName() {
    return defaultGridStyle_ ? defaultGridStyle_->Name() : std::string();
}

// Saving writes kSavedVersion to the definition but leaves this member alone, so it still gives
// the earlier value after a save.
int32_t CRWDocumentProperties::DocumentVersion() { return Stored(Row::DocumentVersion).ToLong(); }

std::shared_ptr<IServerObject> CRWDocumentProperties::DefaultGridStyle() { return defaultGridStyle_; }

// Styles are told apart by their IDs, without regard to case; the undo record holds the IDs.
void CRWDocumentProperties::SetDefaultGridStyle(std::shared_ptr<IServerObject> style) {
    if (!style && !defaultGridStyle_) return;
    // Both IDs are read before the assignment below, which replaces the held style and empties the
    // parameter.
    const std::string oldId = DefaultGridStyleID();
    const std::string newId = style ? style->ID() : std::string();
    // IDs "ab1" and "AB1" count as the same style, and the object already held stays. When only
    // one side has a style this test is skipped and the change goes through.
    if (style && defaultGridStyle_ && EqualsIgnoringAsciiCase(newId, oldId)) return;
    // Fetched before the member changes: without a document this raises and the old style stays.
    const RWChangeTrackers trackers = ChangeTrackersOf(*OwnDocument());
    defaultGridStyle_ = std::move(style);
    Track(trackers, Change::NotifyUndo, RowOf(Row::DefaultGridStyle).id, Variant(oldId), Variant(newId));
}

void CRWDocumentProperties::ApplyChange(Row row, Variant value) {
    const PropertyRow& property = RowOf(row);
    // Comes before the comparison and the store, so a refused value leaves the member, the
    // observers and the undo stack untouched.
    RWRequireKeepableValue(property.id, value);
    Variant& stored = values_[static_cast<std::size_t>(row)];
    // An equal value ends here without notification or undo record, except for NotifyAlways, whose
    // observers hear of every assignment.
    if (property.change != Change::NotifyAlways && stored == value) return;
    // Taken before the store for two reasons: a missing document raises while the old value is
    // still in place, and Track then has no need of the document.
    const RWChangeTrackers trackers = ChangeTrackersOf(*OwnDocument());
    // The record is made from copies: an observer may tear the document down when notified.
    const Variant oldValue = std::exchange(stored, value);
    Track(trackers, property.change, property.id, oldValue, value);
}

// ---- Changes by property id ----

void CRWDocumentProperties::ChangeProperty(int32_t propertyId, const Variant& value,
                                           ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ChangeProperty", errorInfo, status, [&] {
        // Ids outside the range, and ids inside it that have no row, are passed over with Done, so
        // they do not count as errors. The range test must come first because the id is used as an
        // array index.
        if (propertyId < 0 || propertyId >= kPropertyCount) return RWStatus::Done;
        const Row row = kRowOfId[static_cast<std::size_t>(propertyId)];
        if (row == Row::Count) return RWStatus::Done;
        const PropertyRow& property = RowOf(row);
        if (property.kind != Kind::Style) {
            // Converted to the property's own kind first, so that the comparison in ApplyChange
            // does not see a change where only the type differs.
            ApplyChange(row, RWValueOfKind(property.kind, value));
            return RWStatus::Done;
        }
        // An ID that names no autostyle is refused rather than taken for "no style".
        const std::string id = value.ToString();
        std::shared_ptr<IServerObject> style;
        // An empty ID skips the lookup and clears the style. A failed lookup returns before the
        // setter, so the current style stays.
        if (!id.empty() && FindAutoStyle(id, style, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        SetDefaultGridStyle(std::move(style));
        return RWStatus::Done;
    });
}

void CRWDocumentProperties::ChangeProperties(const std::shared_ptr<CRWPropValues>& values,
                                             const std::string& caption, ErrorInfoPtr& errorInfo,
                                             RWStatus& status) {
    RunTraced(kClass, "ChangeProperties", errorInfo, status, [&] {
        // Kept for the walk, which goes on even if an observer tears the document down.
        const std::shared_ptr<CRWDocumentProperties> kept = OwnDocument()->Properties();
        // Each id and value comes back through ChangeProperty, so a list follows the same rules as
        // a single change. An empty caption becomes "Format Document".
        return RWApplyPropValues(OwnDocument()->UndoStack(), caption.empty() ? kDefaultCaption : caption, values, errorInfo,
                                 [&](int32_t id, const Variant& value, ErrorInfoPtr& info, RWStatus& done) {
                                     ChangeProperty(id, value, info, done);
                                 });
    });
}

// ---- Autostyles ----

RWStatus CRWDocumentProperties::FindAutoStyle(const std::string& id, std::shared_ptr<IServerObject>& style,
                                              ErrorInfoPtr& errorInfo) {
    return RWFindVKBObjectInSource(ObjectSourceOf(*OwnDocument()), id, server::kTypeAutostyle, style,
                                   errorInfo);
}

std::shared_ptr<IServerObject> CRWDocumentProperties::GetAutoStyleFromID(const std::string& id) {
    // An empty ID means no style, so it is answered without a session or a document.
    if (id.empty()) return nullptr;
    // Errors end here and the result is null. Load relies on this: a stored style ID that cannot
    // be resolved leaves the document without a default style instead of failing the load.
    return ReportAndSwallow(kClass, "GetAutoStyleFromID", std::shared_ptr<IServerObject>(), [&] {
        std::shared_ptr<IServerObject> style;
        ErrorInfoPtr errorInfo;  // a failed lookup is reported by the lookup itself
        FindAutoStyle(id, style, errorInfo);
        return style;
    });
}

std::shared_ptr<IServerObject> CRWDocumentProperties::GetAutoStyleFromName(const Variant& name) {
    return ReportAndSwallow(kClass, "GetAutoStyleFromName", std::shared_ptr<IServerObject>(), [&] {
        const auto search = RWRequire(
            QueryInterface<ISearch>(ObjectSourceOf(*OwnDocument())->NewObject(server::kTypeSearch, kSearchFlags, nullptr)),
            "search");
        // Type and name narrow the search and must both be set before Execute.
        search->AddType(server::kTypeAutostyle);
        search->SetNamePattern(name.ToString());
        const auto found = search->Execute();
        // When several autostyles match, the first one returned is taken; no match gives null.
        return found.empty() ? nullptr : found.front();
    });
}

// ---- Life ----

void CRWDocumentProperties::SetStartingValues() {
    // `values_` and `kProperties` share one index, so the table must stay in the order of the Row
    // enumeration.
    for (std::size_t i = 0; i < kRowCount; ++i)
        values_[i] = RWInitialValueOfKind(kProperties[i].kind, Variant(kProperties[i].initial));
    // With both arrays equal, borders and background count as unchanged until a setter or a load
    // alters them.
    kept_ = values_;
    defaultGridStyle_.reset();
}

// The pointer is borrowed and null before Initialize and after Terminate. Methods that need the
// document go through here, so they raise instead of following a null pointer.
CRWDocument* CRWDocumentProperties::OwnDocument() const {
    if (!document_) throw RWError::MissingObject("document");
    return document_;
}

void CRWDocumentProperties::Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        SetStartingValues();
        return RWStatus::Done;
    });
}

void CRWDocumentProperties::Terminate(TerminateMode) {
    // The values themselves are not cleared. Assigning an equal value may still return quietly,
    // but a real change now raises in OwnDocument.
    document_ = nullptr;
    defaultGridStyle_.reset();
}

std::shared_ptr<IZEPRWDocumentProperties> CRWDocumentProperties::Face() {
    // Only a weak reference is held, so the face lives as long as its users do. While one is in
    // use the same object is returned; afterwards a new one is made. The face in turn gets a weak
    // reference to the document and does not keep it alive.
    auto face = face_.lock();
    if (!face) {
        face = std::make_shared<CRWDocumentPropertiesFace>(OwnDocument()->weak_from_this());
        face_ = face;
    }
    return face;
}

// ---- The definition ----

void CRWDocumentProperties::Load(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        const auto definition = DefinitionOf(*OwnDocument());
        // The key list decides the order and the inner loop finds the rows for each key. A row
        // that matches none of the keys is not read.
        for (const StoredKey key : kLoadOrder) {
            for (const ServerRow& row : kServerMapping)
                if (Matches(row, key)) LoadStored(definition, row);
        }
        // Taken after the last row, so the snapshot matches what the definition gave, including
        // members that kept their value because nothing could be read.
        kept_ = values_;
        return RWStatus::Done;
    });
}

// Stores straight into the member: loading neither notifies nor logs.
void CRWDocumentProperties::LoadStored(const std::shared_ptr<IServerObject>& definition, const ServerRow& row) {
    if (row.load == Load::NotRead) return;
    // This one row stands for both view-mode members, which have to be decided together.
    if (row.load == Load::ViewModes) return LoadViewModes(definition);
    Variant value;
    // Rows read by name use the member's own name as the property name on the server; the others
    // go by number.
    const bool read = row.load == Load::ByName
                          ? RWGetPropertyValue(RWGetPropertySet(definition, SetIdentifier(row.set)),
                                               RowOf(row.member).member, value)
                          : ReadStored(definition, row, value);
    // Nothing read means the member keeps its present value, not that it is cleared.
    if (!read) return;
    if (row.load == Load::GridStyle) {
        defaultGridStyle_ = GetAutoStyleFromID(value.ToString());
    } else {
        values_[static_cast<std::size_t>(row.member)] = LoadedValue(row.load, value);
    }
}

// A stored default view mode (not -1) comes with the enabled modes; without one the document
// predates them and its one view flag decides both.
void CRWDocumentProperties::LoadViewModes(const std::shared_ptr<IServerObject>& definition) {
    Variant& defaultMode = values_[static_cast<std::size_t>(Row::DefaultViewMode)];
    Variant& enabledModes = values_[static_cast<std::size_t>(Row::EnabledViewModes)];
    Variant value;
    const ServerRow& defaultRow = MappingOf(Row::DefaultViewMode);
    // A stored 4 is taken as the default mode. A value of -1 is only the load default coming back,
    // so it leads to the old flag.
    if (ReadStored(definition, defaultRow, value) && value.ToLong() != defaultRow.loadDefault.number) {
        defaultMode = Variant(value.ToLong());
        // If the enabled modes cannot be read, that member keeps its earlier value; the old flag
        // is not consulted in this branch.
        if (ReadStored(definition, MappingOf(Row::EnabledViewModes), value)) enabledModes = Variant(value.ToLong());
        return;
    }
    OlderViewModes modes = kOlderFlagUnreadable;
    // A true flag gives enabled modes 6 and default 4, a false one gives 5 and 1. If the read
    // fails, the pair 1 and 1 set above remains.
    if (ReadStored(definition, kOlderViewFlag, value)) modes = value.ToBool() ? kOlderFlagSet : kOlderFlagClear;
    enabledModes = Variant(modes.enabled);
    defaultMode = Variant(modes.defaultMode);
}

void CRWDocumentProperties::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        const auto definition = DefinitionOf(*OwnDocument());
        // Follows the same pattern as Load with its own key order. The snapshot is not moved here
        // but in Saved, so a save that fails half-way still sees the same borders as changed next
        // time.
        for (const StoredKey key : kSaveOrder) {
            for (const ServerRow& row : kServerMapping)
                if (Matches(row, key)) SaveStored(definition, row);
        }
        return RWStatus::Done;
    });
}

std::function<void()> CRWDocumentProperties::Saved() {
    // Moves the snapshot up to the current values and returns the way back. With snapshot A and
    // values B, the snapshot becomes B; calling the result restores A, and the next Save writes
    // the difference again. The function holds a plain `this`, so it must not be called after this
    // object is gone.
    return [this, was = std::exchange(kept_, values_)] { kept_ = was; };
}

// A value equal to the row's save default is written empty, so the server's default applies.
// The borders and the back colour are written only when they changed since they were read or
// saved: a one-layout document's layout keeps its own in these same properties of the definition,
// and saves them first, so an unchanged document value would undo the layout's change.
void CRWDocumentProperties::SaveStored(const std::shared_ptr<IServerObject>& definition, const ServerRow& row) {
    // The comparison is with the snapshot, not with a history of changes: a colour altered and
    // then set back counts as unchanged. Rows of these sets with another save rule are not held
    // back.
    if ((row.set == docprops::Set::Borders || row.set == docprops::Set::Background) && row.save == Save::Member &&
        VariantEquals(Stored(row.member), kept_[static_cast<std::size_t>(row.member)]))
        return;
    Variant value;
    // The first two cases finish on their own. The others only choose the value and share the
    // numbered write at the end.
    switch (row.save) {
        case Save::NotWritten: return;
        case Save::ByName:
            RWSaveVKBPropertyValue(RWGetPropertySet(definition, SetIdentifier(row.set)), RowOf(row.member).member,
                                   Stored(row.member));
            return;
        case Save::Member: value = Stored(row.member); break;
        case Save::Version: value = Variant(kSavedVersion); break;
        // The flag is turned back into a server code: true gives 10 and false gives 0.
        case Save::GraphFormat: value = Variant(GraphFormat() ? kGraphFormatOn : kGraphFormatOff); break;
        case Save::GraphQuality: value = Variant(GraphQuality() ? kGraphQualityOn : kGraphQualityOff); break;
        case Save::GridStyle: value = Variant(DefaultGridStyleID()); break;
    }
    RWSavePropertyValueByIndex(definition, SetIdentifier(row.set), row.number, row.saveDefault.ToVariant(), value);
}

// ---- XML ----

Variant CRWDocumentProperties::CurrentValue(Row row) {
    // The ID and name are taken from the style object, so they follow it without being copied into
    // the array.
    switch (row) {
        case Row::DefaultGridStyleID: return Variant(DefaultGridStyleID());
        case Row::DefaultGridStyleName: return Variant(DefaultGridStyleName());
        default: return Stored(row);
    }
}

void CRWDocumentProperties::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                                      RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWStatus appended = RWStatus::Failed;
        // The element is left open because the properties follow as attributes; the closing "/>"
        // comes after the loop.
        buffer.Append("<eP", errorInfo, appended);
        // Stops at the first append that fails, and that status becomes the result of the whole
        // call.
        for (std::size_t i = 0; i < kRowCount && appended == RWStatus::Done; ++i) {
            const PropertyRow& property = kProperties[i];
            // An empty XML name marks a property that is not exported.
            if (property.xmlName.empty()) continue;
            Variant value = CurrentValue(Row(i));
            // Text alone is escaped, since its characters could otherwise end the attribute or
            // break the markup.
            if (property.kind == Kind::Text) value = Variant(RWReplaceWithEscapeChars(value.ToString()));
            const std::string name(property.xmlName);
            // A row without an XML default is written whatever its value is; the others hand their
            // default to RWGetAttrXML2 along with the value.
            const bool always = property.xmlDefault.type == Literal::Type::None;
            buffer.Append(always ? RWGetAttrXML(name, value)
                                 : RWGetAttrXML2(name, value, property.xmlDefault.ToVariant()),
                          errorInfo, appended);
        }
        // The element is closed only if each append worked. After a failure the buffer keeps the
        // unfinished text, so the caller has to look at the status before using it.
        if (appended == RWStatus::Done) buffer.Append("/>", errorInfo, appended);
        return appended;
    });
}

}  // namespace rw
