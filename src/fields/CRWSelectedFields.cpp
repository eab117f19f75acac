/*
 * Keeps an ordered set of field IDs and runs queries, property changes and XML output over the
 * fields behind them. Fields are looked up through the document's registry when needed, either
 * singly from an ID or through an iterator that calls back into the set. Changes to several fields
 * run under one undo group and a notification lock, followed by a single summary naming the fields
 * that changed. Adding or removing an ID resets the shared kind kept here, and removing one also
 * drops the rows noted by earlier walks.
 */
#include "fields/CRWSelectedFields.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/HostFaces.h"
#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsData.h"
#include "fields/CRWSelectedFieldsFace.h"
#include "fields/CRWSelectedFieldsIterator.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldContainer.h"
#include "fields/IRWFields.h"
#include "layout/CRWLayout.h"
#include "properties/CRWPropValue.h"
#include "properties/CRWPropValues.h"
#include "properties/CRWPropValuesIterator.h"
#include "properties/modRWProperties.h"
#include "reportwriting/INameValueList.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/NotificationLock.h"
#include "tracking/UndoGroup.h"
#include "tracking/WalkThenSummarise.h"

namespace rw {

namespace {

constexpr const char* kClass = "RWSelectedFields";
// The undo caption of a property list applied to several fields without one.
constexpr int32_t kChangeFieldsPropertiesCaption = 1239;

// The ids of the list's pairs, in list order, as the plural notifications carry them.
std::shared_ptr<IPropertyIdList> PropertyIdsOf(CRWPropValues& values) {
    auto ids = RWRequire(RWRequire(RWRuntime::Current()->ListFactory(), "list factory")->NewPropertyIdList(0),
                         "property-id list");
    std::shared_ptr<CRWPropValuesIterator> pairs;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    values.GetIterator(pairs, errorInfo, status);
    if (status != RWStatus::Done) RWRaiseError(errorInfo);
    while (pairs->MoveNext()) ids->Add(RWRequire(pairs->Current(), "property value")->Prop());
    return ids;
}

}  // namespace

void CRWSelectedFields::Initialize(const std::shared_ptr<CRWDocument>& document,
                                   const std::shared_ptr<CRWLayout>& layout) {
    ReportAndSwallow(kClass, "Initialize", 0, [&] {
        document_ = RWRequire(document, "document");
        layout_ = RWRequire(layout, "layout");
        return 0;
    });
}

CRWDocument& CRWSelectedFields::Document() const { return RWLockDocument(document_); }

std::shared_ptr<IZEPRWSelectedFields> CRWSelectedFields::Face() {
    // The face holds the set strongly and the set holds the face weakly, so the two form no
    // ownership cycle. Once the last outside reference to the face is gone, the next call makes a
    // new one.
    auto face = face_.lock();
    if (!face) {
        face = std::make_shared<CRWSelectedFieldsFace>(shared_from_this());
        face_ = face;
    }
    return face;
}

std::shared_ptr<CRWSelectedFieldsIterator> CRWSelectedFields::Walk() {
    std::shared_ptr<CRWSelectedFieldsIterator> fields;
    // Turns the status and error slot of GetIterator into a raised error, so the members that loop
    // over the fields need no status check.
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { GetIterator(fields, errorInfo, status); });
    return RWRequire(fields, "walk over the selected fields");
}

std::shared_ptr<IRWField> CRWSelectedFields::FieldOf(const std::string& id) const {
    const auto& storage = RWRequire(Document().Storage(), "object registry");
    return RWRequire(QueryInterface<IRWField>(storage->GetObject(id)), "selected field");
}

int32_t CRWSelectedFields::FieldTypes() {
    if (fieldTypes_) return *fieldTypes_;
    return TracedReportAndSwallow(kClass, "FieldTypes", 0, [&] {
        if (Count() == 0) return 0;
        const auto fields = Walk();
        int32_t shared = 0;
        bool first = true;
        while (fields->MoveNext()) {
            const auto type = static_cast<int32_t>(CurrentField(*fields)->FieldType());
            if (first) {
                shared = type;
                first = false;
            } else if (type != shared) {
                // A mixed set is settled at the first difference: for kinds 3, 3, 5 the third
                // field stores 0 and ends the walk. The optional tells this known 0 from a kind
                // not worked out yet. A walk that raises stores nothing, so the next call tries
                // again.
                fieldTypes_ = 0;
                return 0;
            }
        }
        fieldTypes_ = shared;
        return shared;
    });
}

// Locks the document itself instead of calling Document(), which raises when the document is gone;
// here that case just answers false. Count() goes along because the notes must cover the whole
// set, and a field added since the last walk has none yet.
bool CRWSelectedFields::KnownKinds(uint32_t& kinds) {
    const auto document = document_.lock();
    const CRWStorage* registry = document ? document->Storage().get() : nullptr;
    return registry && rows_.Kinds(*registry, Count(), kinds);
}

std::string CRWSelectedFields::Item(const Variant& index) {
    return ReportAndSwallow(kClass, "Item", std::string(), [&] {
        // A numeric index is a position counted from 1, anything else is looked up as an ID. Both
        // lookups answer null for a miss, which becomes the error reported below.
        const std::string* id = index.IsNumeric() ? ids_.At(index.ToLong()) : ids_.Find(index.ToString());
        if (!id) throw RWError(errors::InvalidProcedureCall, "Invalid procedure call or argument");
        return *id;
    });
}

// The noted rows stay usable, because a new ID goes to the end and leaves the positions before it
// alone. Unlike in Remove, the error for a duplicate reaches the caller.
void CRWSelectedFields::Add(const std::string& id) {
    fieldTypes_.reset();
    if (!ids_.Add(id)) {
        throw RWError(errors::DuplicateKey, "This key is already associated with an element of this collection");
    }
}

void CRWSelectedFields::Remove(const Variant& index) {
    ReportAndSwallow(kClass, "Remove", 0, [&] {
        fieldTypes_.reset();
        // Rows are noted by position, and a removal shifts the entries behind it: with three
        // fields, removing position 1 makes the old 2 the new 1. Notes kept across that would
        // point at the wrong fields.
        rows_.Forget();
        const bool removed = index.IsNumeric() ? ids_.RemoveAt(index.ToLong()) : ids_.Remove(index.ToString());
        if (!removed) throw RWError(errors::InvalidProcedureCall, "Invalid procedure call or argument");
        return 0;
    });
}

bool CRWSelectedFields::ContainedInSingleContainer(std::string& containerId) {
    return ReportAndSwallow(kClass, "ContainedInSingleContainer", false, [&] {
        const auto layout = layout_.lock();
        if (!layout) throw RWError::MissingObject("layout of the selected fields");
        // Outside field mode the answer comes before the IDs are looked at, so an empty set gives
        // true there but false in field mode.
        if (RWRequire(layout->Selection(), "selection of the layout")->Mode() != RWSelectionMode::Fields) return true;
        auto& storage = *RWRequire(Document().Storage(), "object registry");
        const auto containerOf = [&](int32_t position) {
            return RWRequire(storage.GetFieldContainer(*ids_.At(position)), "field container")->ID();
        };
        if (Count() == 0) return false;
        // The first field's container is the yardstick for the rest, compared by ID. The argument
        // is written only after the loop has passed, so a difference or a raised lookup leaves the
        // caller's value as it was.
        const std::string first = containerOf(1);
        for (int32_t position = 2; position <= Count(); ++position) {
            if (containerOf(position) != first) return false;
        }
        containerId = first;
        return true;
    });
}

void CRWSelectedFields::GetIterator(std::shared_ptr<CRWSelectedFieldsIterator>& iterator, ErrorInfoPtr& errorInfo,
                                    RWStatus& status) {
    status = Trapped(kClass, "GetIterator", errorInfo, [&] {
        // The iterator is handed over only once it has initialized, so on failure the caller's
        // pointer keeps what it held. It takes a shared reference to the set, which must therefore
        // be owned by a shared_ptr and lives at least as long as the walk.
        auto made = std::make_shared<CRWSelectedFieldsIterator>();
        RWStatus initialized = RWStatus::Failed;
        made->Initialize(Document(), shared_from_this(), errorInfo, initialized);
        if (initialized == RWStatus::Done) iterator = std::move(made);
        return initialized;
    });
}

void CRWSelectedFields::ChangeProperty(int32_t propertyId, const Variant& value) {
    ReportAndSwallow(kClass, "ChangeProperty", 0, [&] {
        CRWDocument& document = Document();
        ErrorInfoPtr errorInfo;
        if (Count() == 1) {
            FieldOf(*ids_.At(1))->ChangeProperty(propertyId, value, errorInfo);
            return 0;
        }
        // Opened before the lock, so if an error leaves this scope the lock is destroyed first and
        // the group after it.
        UndoGroup group(document.UndoStack(), RWGetPropertyName(propertyId));
        std::shared_ptr<CRWFieldsCollection> changed;
        HostCall([&](ErrorInfoPtr& info, RWStatus& status) { document.GetFieldsCollection(changed, info, status); });
        NotificationLock lock(document.Observers());
        WalkThenSummarise(
            [&] {
                const auto fields = Walk();
                while (fields->MoveNext()) {
                    const auto field = CurrentField(*fields);
                    // A field joins the collection only after its change is done. If the second of
                    // three fails, the summary names the first alone and the third is not tried;
                    // nothing here takes the first one's change back.
                    if (field->ChangeProperty(propertyId, value, errorInfo) != RWStatus::Done) break;
                    HostCall([&](ErrorInfoPtr& info, RWStatus& status) { changed->Add(field->ID(), info, status); });
                }
            },
            [&] {
                // The lock has to go before the summary is sent, or the summary would be held back
                // like the single notifications it replaces. The group closes last, so it is still
                // open while observers are told.
                lock.Unlock();
                RWStatus sent = RWStatus::Failed;
                document.Observers()->OnChangeFieldsProp(changed, propertyId, errorInfo, sent);
                group.Close();
            });
        return 0;
    });
}

RWStatus CRWSelectedFields::ChangeProperties(CRWPropValues& values, const std::string& caption,
                                            ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kClass, "ChangeProperties", errorInfo, [&] {
        if (Count() == 0) return RWStatus::Done;
        // Collected before any change, so a list that cannot be read fails with the fields
        // untouched.
        const auto properties = PropertyIdsOf(values);
        CRWDocument& document = Document();
        if (Count() > 1) return ChangePropertiesOfAll(values, caption, properties, errorInfo);
        // Copied out of the set, because the ID is needed again after the change, when a pointer
        // into the set might no longer hold.
        const std::string id = *ids_.At(1);
        const auto& observers = RWRequire(document.Observers(), "notification hub");
        // Notifications dropped under the lock are counted, and a count that moved shows that part
        // of the list took effect even if the status is a failure. With 5 before and 7 after, the
        // notification is still sent.
        const int64_t before = observers->DroppedChanges();
        NotificationLock lock(observers);
        const RWStatus changed = FieldOf(id)->ChangeProperties(values, caption, errorInfo);
        lock.Unlock();
        // A list that failed part-way leaves the pairs before the failure applied: they are told.
        if (changed == RWStatus::Done || observers->DroppedChanges() != before) {
            // Kept apart from errorInfo, so a problem while notifying cannot overwrite the field's
            // own error.
            ErrorInfoPtr notifyError;
            RWStatus sent = RWStatus::Failed;
            observers->OnChangeFieldProps(id, properties, notifyError, sent);
        }
        return changed;
    });
}

// Expects more than one field, which ChangeProperties has checked. The result starts as Done and
// then follows the last field tried, so the caller gets the status and error of the field that
// stopped the walk.
RWStatus CRWSelectedFields::ChangePropertiesOfAll(CRWPropValues& values, const std::string& caption,
                                                  const std::shared_ptr<IPropertyIdList>& properties,
                                                  ErrorInfoPtr& errorInfo) {
    CRWDocument& document = Document();
    UndoGroup group(document.UndoStack(),
                    caption.empty() ? RWResourceText(kChangeFieldsPropertiesCaption) : caption);
    const auto& observers = RWRequire(document.Observers(), "notification hub");
    NotificationLock lock(observers);
    std::shared_ptr<CRWFieldsCollection> changed;
    HostCall([&](ErrorInfoPtr& info, RWStatus& status) { document.GetFieldsCollection(changed, info, status); });
    RWStatus result = RWStatus::Done;
    WalkThenSummarise(
        [&] {
            const auto fields = Walk();
            while (fields->MoveNext()) {
                const auto field = CurrentField(*fields);
                // Taken anew for each field, so that changes dropped for earlier ones are not
                // credited to this one. If the first of three succeeds and the second sets one
                // property and then fails, the collection holds those two and the third is not
                // tried.
                const int64_t before = observers->DroppedChanges();
                result = field->ChangeProperties(values, caption, errorInfo);
                if (result == RWStatus::Done || observers->DroppedChanges() != before) {
                    HostCall([&](ErrorInfoPtr& info, RWStatus& added) { changed->Add(field->ID(), info, added); });
                }
                if (result != RWStatus::Done) break;
            }
        },
        [&] {
            // Reached after a failed field too, since that ends the walk with a break and not with
            // a raised error.
            lock.Unlock();
            ErrorInfoPtr notifyError;
            RWStatus sent = RWStatus::Failed;
            observers->OnChangeFieldsProps(changed, properties, notifyError, sent);
            group.Close();
        });
    return result;
}

bool CRWSelectedFields::SaveToXML(CRWStringConcatenator& buffer) {
    return ReportAndSwallow(kClass, "SaveToXML", false, [&] {
        auto& storage = *RWRequire(Document().Storage(), "object registry");
        // The callees report their own failures; the writer of a walk holds on to this slot.
        ErrorInfoPtr errorInfo;
        // Fields selected one after another in one container share a walk, which finds what they
        // share (their parent's key, the server's list of the container's fields) once.
        std::shared_ptr<CRWFieldsData> walked;
        std::shared_ptr<CRWFieldsData::XMLWalk> walk;
        for (int32_t position = 1; position <= Count(); ++position) {
            const std::string& id = *ids_.At(position);
            const auto container = RWRequire(storage.GetFieldContainer(id), "field container");
            const auto& table = RWRequire(RWRequire(container->FieldCollection(), "fields of the container")->Data(),
                                          "record table");
            RWStatus status = RWStatus::Failed;
            int32_t row = -1;
            table->GetIndex(id, row, errorInfo, status);
            if (status != RWStatus::Done) return false;
            // Only the last table is remembered, so just neighbours share a walk: containers A, A,
            // B, A need three. The remembered table starts null and the current one never is, so
            // the first field makes a walk before one is used. Holding the table by shared_ptr
            // also keeps its address from being reused while it is compared.
            if (table != walked) {
                walk = table->NewXMLWalk(buffer, errorInfo);
                walked = table;
            }
            table->SaveInWalk(row, *walk, errorInfo, status);
            if (status != RWStatus::Done) return false;
        }
        return true;
    });
}

}  // namespace rw
