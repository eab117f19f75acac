/*
 * Ties a field handle to one row of a record table and routes property changes, loads and saves
 * between the shared part in common_ and the lets a kind supplies. Table and document are held
 * weakly and looked up again at use, so Initialize has to run before a member that needs them. A
 * change by id passes ChangeProperty, which picks the shared or the kind's let; a load sets shared
 * values first and the kind's after them, with propagation off. Failures inside travel as
 * exceptions, which the traced entry points turn into a status and errorInfo.
 */
#include "fields/simple/CRWFieldKind.h"

#include <cmath>
#include <utility>

#include "core/CRWDocument.h"
#include "core/RWRuntime.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsData.h"
#include "fields/FieldXMLAttributes.h"
#include "fields/simple/CRWFieldKindFace.h"
#include "properties/RWApplyPropValues.h"
#include "properties/modRWProperties.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

// The undo caption of a property-list change given without one.
constexpr int32_t kChangePropertiesCaption = 1121;
constexpr int32_t kHyperlink = 64;
constexpr int32_t kHyperlinks = 65;

}  // namespace

void CRWFieldKind::Initialize(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table,
                              int32_t index, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(ClassName(), "Initialize", errorInfo, status, [&] {
        document_ = document.weak_from_this();
        table_ = table;
        rowIndex_ = index;
        RWStatus bound = RWStatus::Failed;
        common_.Initialize(document, table, index, errorInfo, bound);
        return bound;
    });
}

void CRWFieldKind::Reset(const std::shared_ptr<CRWFieldsData>& table, int32_t index) {
    ReportAndSwallow(ClassName(), "Reset", 0, [&] {
        // The null check comes before the first assignment, so a refused table leaves the old
        // table and row index in place.
        table_ = RWRequire(table, "record table of the field");
        rowIndex_ = index;
        common_.Reset(table, index);
        return 0;
    });
}

void CRWFieldKind::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) {
    common_.QuerySupportedValues(propertyId, collection);
}

// The cache is weak because the face owns its handle: a strong link back would keep both alive for
// good. Once the host drops its last reference, the next call builds and remembers a new face.
std::shared_ptr<IZEPRWField> CRWFieldKind::Face() {
    auto face = face_.lock();
    if (!face) {
        face = MakeFace();
        face_ = face;
    }
    return face;
}

std::shared_ptr<CRWFieldKindFace> CRWFieldKind::MakeFace() { return std::make_shared<CRWFieldKindFace>(Self()); }

UnknownPtr CRWFieldKind::HostFace() { return Face(); }

bool CRWFieldKind::IsLive() const {
    return TrapSilently(false, [&] {
        // Locking keeps the table alive between the null check and IsLiveRow. A failure on the way
        // counts as not live.
        const auto table = table_.lock();
        return !document_.expired() && table && table->IsLiveRow(rowIndex_);
    });
}

void CRWFieldKind::QueryBoxValues(int32_t propertyId, std::vector<Variant>& collection) {
    constexpr int32_t kBackStyle = 3;
    constexpr int32_t kHeightMode = 58;
    if (propertyId == kBackStyle) {
        // Asks common_ directly, not the virtual QuerySupportedValues, so a kind can call this
        // helper from its own replacement without recursing.
        common_.QuerySupportedValues(propertyId, collection);
    } else if (propertyId == kHeightMode) {
        AddLongs(collection, {0, 2});
    }
}

void CRWFieldKind::AddLongs(std::vector<Variant>& collection, std::initializer_list<int32_t> values) {
    for (const int32_t value : values) collection.emplace_back(value);
}

Variant CRWFieldKind::StyleAttribute(const XMLDOMElement& field, const char* name, const char* absent) {
    return Variant(field.FirstElementByTagName("eS").GetAttribute(name).value_or(absent));
}

int32_t CRWFieldKind::LoadedWeight(const Variant& value) {
    // Rounding before ToLong settles ties: under the default rounding mode 2.5 becomes 2 and 3.5
    // becomes 4. ToLong then gets a whole number.
    return Variant(std::nearbyint(value.ToDouble())).ToLong();
}

std::vector<std::pair<int32_t, Variant>> CRWFieldKind::ConvertKindXML(const XMLDOMElement&, int32_t, int32_t) {
    return {};
}

void CRWFieldKind::RequireLive() {
    // Table() raises 91 first when the table itself has gone; 5 is left for a row the table no
    // longer counts as live.
    if (!Table().IsLiveRow(rowIndex_)) throw RWError(errors::InvalidProcedureCall, "The field is no longer in the document");
}

void CRWFieldKind::Record(int32_t propertyId, const Variant& oldValue, const Variant& newValue) {
    RWRequire(Document().UndoStack(), "undo log")->LogCmdFieldProperty(ID(), propertyId, oldValue, newValue);
}

void CRWFieldKind::Announce(int32_t propertyId) {
    ErrorInfoPtr errorInfo;  // the hub reports its own failure; the change stands
    RWStatus status = RWStatus::Failed;
    RWRequire(Document().Observers(), "notification hub")->OnChangeFieldProp(propertyId, ID(), errorInfo, status);
}

void CRWFieldKind::ChangeHyperlink(const std::string& value, const std::function<void(bool)>& setIsHyperlink) {
    const std::string old = Table().Hyperlink(rowIndex_);
    if (value == old) return;
    RequireLive();
    // Opened before the store so that the text and the link flag undo as one step. Going from
    // empty to "a" passes true to setIsHyperlink; going back to empty passes false.
    UndoGroup group(Document().UndoStack(), RWGetPropertyName(kHyperlink));
    Table().SetHyperlink(rowIndex_, value);
    Record(kHyperlink, Variant(old), Variant(value));
    setIsHyperlink(!value.empty());
    // Closed before the notification, so that whatever an observer changes in response is not
    // drawn into this group.
    group.Close();
    Announce(kHyperlink);
}

// Without a notification nothing else marks the document changed, and the list would be lost at
// close.
void CRWFieldKind::ChangeHyperlinks(const std::string& value) {
    const std::string old = Table().Hyperlinks(rowIndex_);
    if (value == old) return;
    RequireLive();
    Table().SetHyperlinks(rowIndex_, value);
    Record(kHyperlinks, Variant(old), Variant(value));
    Document().SetIsDirty(true);
}

std::shared_ptr<CRWFieldKind> CRWFieldKind::Self() {
    // Locking the weak pointer allows an RWError where shared_from_this would throw
    // std::bad_weak_ptr. In a constructor it is still empty, so Self() cannot be used there.
    auto self = weak_from_this().lock();
    if (!self) throw RWError::MissingObject("shared field handle");
    return self;
}

// The lock ends on return, so the reference keeps nothing alive: use it within the call and do not
// store it. The same goes for Document().
CRWFieldsData& CRWFieldKind::Table() const {
    const auto table = table_.lock();
    if (!table) throw RWError::MissingObject("record table of the field");
    return *table;
}

CRWDocument& CRWFieldKind::Document() const {
    const auto document = document_.lock();
    if (!document) throw RWError::MissingObject("document of the field");
    return *document;
}

RWStatus CRWFieldKind::ChangeProperties(CRWPropValues& values, const std::string& caption,
                                        ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(ClassName(), "IRWField_ChangeProperties", errorInfo, status, [&] {
        const std::string groupCaption =
            caption.empty() ? RWRuntime::Current()->MessageService()->GetString(kChangePropertiesCaption)
                            : caption;
        // The list must be owned by a shared pointer, or shared_from_this throws. Pairs go through
        // ChangeProperty, so an id the kind does not support comes back Done and does not stop the
        // list.
        return RWApplyPropValues(Document().UndoStack(), groupCaption, values.shared_from_this(), errorInfo,
                                 [&](int32_t id, const Variant& value, ErrorInfoPtr& info, RWStatus& done) {
                                     done = ChangeProperty(id, value, info);
                                 });
    });
    return status;
}

RWStatus CRWFieldKind::ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(ClassName(), "IRWField_ChangeProperty", errorInfo, status, [&] {
        // The catalogue's answer for the kind, not a kind's narrower one: a shape's corner settings
        // can be changed while its corners are square.
        if (!common_.Supports(propertyId)) return RWStatus::Done;
        // The shared route reports by status, which is passed on; a kind's let reports by raising,
        // so the Done below is reached only when it returned normally.
        if (RWIsCommonFieldProp(propertyId)) return common_.ChangeProperty(propertyId, value, errorInfo);
        ChangeKindProperty(propertyId, value);
        return RWStatus::Done;
    });
    return status;
}

template <class Body>
void CRWFieldKind::Quietly(Body&& body) {
    // Propagation ends as true, not as its earlier value. Nesting one Quietly in another would
    // turn the rules on for the rest of the outer body.
    common_.SetPropagatePropertyChanges(false);
    try {
        std::forward<Body>(body)();
    } catch (...) {
        common_.SetPropagatePropertyChanges(true);
        throw;
    }
    common_.SetPropagatePropertyChanges(true);
}

RWStatus CRWFieldKind::LoadFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode,
                                      ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(ClassName(), "IRWField_LoadFromFormat", errorInfo, status, [&] {
        RWStatus loaded = RWStatus::Failed;
        Quietly([&] {
            common_.LoadFromFormat(*this, format, mode, errorInfo, loaded);
            if (loaded == RWStatus::Done) LoadKindFromFormat(format, mode);
        });
        return loaded;
    });
    return status;
}

RWStatus CRWFieldKind::LoadFromXML(const XMLDOMElement& element, int32_t what, int32_t except,
                                   ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(ClassName(), "IRWField_LoadFromXML", errorInfo, status, [&] {
        // Every value the masks select is read into a scratch record first, so that a malformed
        // element fails before the first value is applied and leaves the field as it was.
        const int32_t fieldType = static_cast<int32_t>(FieldType());
        if (const std::string reason = CheckFieldXMLAttributes(element, fieldType, what, except); !reason.empty())
            throw RWError(errors::InvalidProcedureCall, "Malformed field element: " + reason);
        RWStatus loaded = RWStatus::Failed;
        Quietly([&] {
            CRWField::LiveWhileUnchanged live(common_);
            // Conversion has to precede common_.LoadFromXML: a kind value "abc" where a number is
            // due raises 13 here, while the row still has its old shared values.
            const auto kindValues = ConvertKindXML(element, what, except);
            common_.LoadFromXML(*this, element, what, except, errorInfo, loaded);
            if (loaded == RWStatus::Done) LoadOwnXML(element, what, except, kindValues);
        });
        return loaded;
    });
    return status;
}

// Runs the same check and conversions as LoadFromXML but untraced, so failures reach the caller as
// exceptions. The element and masks travel in the result because LoadOwnXML needs them again when
// the values are applied.
RWFieldXMLLoad CRWFieldKind::ReadFromXML(const XMLDOMElement& element, int32_t what, int32_t except) {
    const int32_t fieldType = static_cast<int32_t>(FieldType());
    if (const std::string reason = CheckFieldXMLAttributes(element, fieldType, what, except); !reason.empty())
        throw RWError(errors::InvalidProcedureCall, "Malformed field element: " + reason);
    RWFieldXMLLoad load{element, what, except, fieldType, {}, {}};
    load.own = ConvertKindXML(element, what, except);
    load.common = CRWField::ReadXML(fieldType, element, what, except);
    return load;
}

RWStatus CRWFieldKind::LoadFromXML(const RWFieldXMLLoad& load, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(ClassName(), "IRWField_LoadFromXML", errorInfo, status, [&] {
        // The ids in load.own are given meaning by a kind's ChangeKindProperty, so they may only
        // be applied to the field type they were read for.
        if (load.fieldType != static_cast<int32_t>(FieldType()))
            throw RWError(errors::InvalidProcedureCall, "The field element was read for a field of another kind");
        RWStatus loaded = RWStatus::Failed;
        Quietly([&] {
            CRWField::LiveWhileUnchanged live(common_);
            common_.LoadXMLValues(*this, load.common, errorInfo, loaded);
            if (loaded == RWStatus::Done) LoadOwnXML(load.element, load.what, load.except, load.own);
        });
        return loaded;
    });
    return status;
}

void CRWFieldKind::LoadOwnXML(const XMLDOMElement& element, int32_t what, int32_t except,
                              const std::vector<std::pair<int32_t, Variant>>& values) {
    // The kind's loader goes first, so where it and a converted pair set the same property, the
    // pair has the last word. Pairs go straight to the kind's lets in list order, without the
    // Supports test of ChangeProperty.
    LoadKindFromXML(element, what, except);
    for (const auto& [propertyId, value] : values) ChangeKindProperty(propertyId, value);
}

RWStatus CRWFieldKind::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(ClassName(), "IRWField_SaveToXML", errorInfo, status, [&] {
        RWStatus saved = RWStatus::Failed;
        Table().SaveToXML(rowIndex_, buffer, errorInfo, saved);
        return saved;
    });
    return status;
}

}  // namespace rw
