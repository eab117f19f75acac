#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPObservable.h"
#include "reportwriting/IZEPRWObject.h"
#include "reportwriting/IZEPRWUndoStack.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {

// The document as the host holds it. Holding this interface keeps the document alive.
//
// Failures reach the host in one of three ways, as each member says: raised as a ComError from the
// error of the internal operation; answered as a status (1 done, 2 cancelled, 3 failed, with the
// host's `errorInfo` filled), never raised; or not at all for plain reads and writes, which answer
// null for a part the document does not have (before Load, after Terminate, or a part that failed
// to construct). Parts answered as UnknownPtr (datasets, defaults, targets, layouts, properties,
// selection, widgets, field collections) are their host faces; the host asks them for the
// interface each member names.
//
// Each call the host makes on the document or any of its parts sends what it changes to the server
// in one batch, committed when the call ends (a call made from a handler of an event is part of the
// call that fired it). So the server holds what the document holds when the call ends: an edit
// the server refuses takes back what it changed in both (each member says what a failure keeps),
// and one that stood is committed whole. Only where the server refused to take back what it had
// been told, or the document could not go back without the server, does the failure carry
// message 10790 after the server's own reason, "The server refused to take the edit back as well:
// the document and the server may now differ. Reload the document from the server.": the host
// should then reload the document from the server rather than go on with it. What a call logs
// reaches the undo manager when the call ends.
//
// One door. Every member of the document and of every object it hands out (its parts, their walks,
// their undo commands, a value list; and the factory's members) passes one entry check before it
// touches anything, the plainest read included (an ID, a count):
// - A document is used from the thread that made it, and so is all it hands out. A call from any
//   other thread is refused with errors::WrongThread (-2147417842, 0x8001010E), "A document and what
//   it hands out are used from the thread that made the document; …", and changes nothing; a
//   member that answers a status answers it as 3, every other raises it, since the error reporter
//   belongs to the document's thread and never hears of it.
// - From inside a service the library only waits on in a call (IClipboard.h lists them) a call is
//   refused with error 10 (errors::TemporarilyLocked), naming the service, and changes nothing;
//   the host's code hears it once, as the member tells its failures (a member that tells them only
//   to the error reporter reports it there).
// - A call made while another runs (a handler's, or one made while the library asks the user) is a
//   step of that call, and cannot remove what that call works on (IZEPObservable.h).
class IZEPRWDocument : public virtual IUnknown {
public:
    // Raise on failure (91 before Load when `forSelection`: there is no current layout).
    virtual bool CanShowCondFormattingDialog(bool forSelection) = 0;
    virtual bool CanShowFormattingDialog() = 0;
    // False, never raised, when the question cannot be answered; a call the door refuses (above)
    // raises its refusal. `reserved` is not read.
    virtual bool CanShowPickDatasetDialog(const Variant& reserved) = 0;
    virtual bool CanShowPropertiesDialog() = 0;
    virtual bool CanShowViewFilterDialog(bool forSelection) = 0;
    // Plain.
    virtual UnknownPtr Datasets() = 0;
    // The document's IZEPRWDefaults; null after Terminate.
    virtual UnknownPtr Defaults() = 0;
    virtual std::shared_ptr<IDocumentDefinition> VKBDocumentDefinition() = 0;
    virtual std::shared_ptr<IDocumentInstance> VKBDocumentInstance() = 0;
    // Stores the instance a later Load uses instead of making one; an object that is no instance
    // is stored as none.
    virtual void SetVKBDocumentInstance(const UnknownPtr& instance) = 0;
    virtual std::shared_ptr<IServerSession> VKBSession() = 0;
    // The host-visible object of that ID (the document, a field, a group level, a layout, a
    // section or a strip), as the face the host is handed for it elsewhere; null when no object
    // has the ID. A field kept as a record comes as a new object that stays with that field, where
    // a walk's is re-pointed (IZEPIterator). Raises 13 for an object the host cannot see (a
    // collection, the body, a sort, a group unit).
    virtual std::shared_ptr<IZEPRWObject> FindObject(const std::string& id) = 0;
    // The display name of a property id; "" for an id outside the catalogue.
    virtual std::string GetPropertyName(int32_t propertyId) = 0;
    virtual UnknownPtr GridGraphTargets() = 0;
    virtual std::string ID() = 0;
    virtual bool IsDirty() = 0;
    virtual void SetIsDirty(bool dirty) = 0;
    // Null before Load.
    virtual UnknownPtr Layouts() = 0;
    // Never raises: `status` is 1, or 3 with `errorInfo` filled.
    virtual void Load(const std::shared_ptr<IServerSession>& session,
                      const std::shared_ptr<IDocumentDefinition2>& definition, bool loadPreferences,
                      ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Reads nothing: the library has no reader of the whole-document XML. Always 0. So what only
    // that XML carries (below) a host sets again itself after a Load.
    virtual int32_t LoadFromXML(const std::string& xml, const Variant& reserved) = 0;
    virtual double MaxSubsectionHeight() = 0;
    virtual double MaxWidth() = 0;
    // A new, empty field collection of this document, as its host interface
    // (IZEPRWFieldsCollection). Raises on failure.
    virtual UnknownPtr NewRWFieldsCollection() = 0;
    // The document as a source of notifications.
    virtual std::shared_ptr<IZEPObservable> Observable() = 0;
    // The document's IZEPRWDocumentProperties; null after Terminate.
    virtual UnknownPtr Properties() = 0;
    // Writes the document into its server definition, in one batch. Raises on failure (with the
    // server's own reason where the server refused); always 0 otherwise. A save that fails leaves
    // the document dirty and, on the library's own server (EmbeddedServer.h), the server as it was.
    // Some properties no save writes: they are kept in memory only, and a document loaded from the
    // server has them at their starting values (IZEPRWDocumentProperties.h and
    // IZEPRWLayoutProperties.h list them).
    virtual int32_t Save(const Variant& reserved) = 0;
    // The whole document as one "eD" element, the properties kept in memory only among it. Raises
    // on failure.
    virtual std::string SaveToXML() = 0;
    // The document's IZEPRWSelection, the same object each time; null after Terminate.
    virtual UnknownPtr Selection() = 0;
    // The dialogs answer their status and never raise.
    virtual RWStatus ShowCondFormattingDialog(ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowDocumentPropertiesDialog(ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowDocumentPropertiesDialog2(const std::string& caption, ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowFormattingDialog(ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowFormattingDialog2(int32_t tabMask, ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowFormattingDialog3(int32_t tabMask, const std::string& caption,
                                           ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowPickDatasetDialog(ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowPropertiesDialog(ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowPropertiesDialog2(const std::string& caption, ErrorInfoPtr& errorInfo) = 0;
    virtual RWStatus ShowViewFilterDialog(bool flag, ErrorInfoPtr& errorInfo) = 0;
    // Tears the document down; may be called more than once. Asked for by a handler
    // (IZEPObservable.h) while a call of the host's runs, it waits for that call to return. Refused
    // by the door (above) it raises its refusal and ends nothing; it raises nothing else.
    virtual void Terminate() = 0;
    virtual std::shared_ptr<IZEPRWUndoStack> UndoStack() = 0;
    virtual UnknownPtr Widgets() = 0;
};

}  // namespace rw
