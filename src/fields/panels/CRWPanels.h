#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "core/RWLifetime.h"
#include "core/TerminateMode.h"
#include "fields/IRWFields.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw {

class CRWDocument;
class CRWFieldPanel;
class CRWStorage;
class CRWStringConcatenator;
class IRWPanelsContainer;

// The ordered panels of one panel stack and the one the stack shows, its current panel. The
// panels are records of the list's own table and registry children of the list, in order;
// positions are 1-based. The list is the stack's field collection: a field pasted or re-made into
// the stack lands on the current panel, a panel's element re-makes a panel.
//
// The operations with a status answer 3 with `errorInfo`, the list and the server unchanged, for a
// position past either end.
class CRWPanels : public virtual IRWFields,
                  public virtual IRWObject,
                  public RWLifetime,
                  public std::enable_shared_from_this<CRWPanels> {
public:
    // Binds the list to `document`; an empty `id` takes the document's next ID. The caller
    // registers the list under its stack.
    void Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status);
    int32_t Count() override;
    // The current panel; panel 1 becomes current silently when none is; null for an empty list.
    std::shared_ptr<CRWFieldPanel> Current();
    // Makes `panel` current with an undo record (type 7) and a notification; nothing for null or
    // the current panel. Status 3 (error 5), current unchanged, for a panel of another list.
    RWStatus SetCurrent(const std::shared_ptr<CRWFieldPanel>& panel, ErrorInfoPtr& errorInfo);
    // The current panel's position; 0 while none is (panel 1 is not picked).
    int32_t CurrentIndex();
    // The panel at `position`; null outside 1..Count.
    std::shared_ptr<CRWFieldPanel> ItemByIndex(int32_t position);
    // The panel of that ID as a field; null for any other ID.
    std::shared_ptr<IRWField> ItemByID(const std::string& id) override;
    // The owning stack (the list's registry parent), kept once found; raises 91 without one.
    std::shared_ptr<IRWPanelsContainer> Container();
    // The stack's own place and size, which its panels answer as theirs.
    double ContainerAbsoluteLeft();
    double ContainerAbsoluteTop();
    double ContainerHeight();
    double ContainerWidth();
    // The position of the panel of that ID; 0 for an ID that is no panel of this list.
    int32_t GetIndex(const std::string& panelID);
    // A new panel at `position` (0 or past the end appends) with the fill of the current panel
    // (of the panel defaults for the first), a new name, visible and current; one OnAddField and
    // one undo step: the panel added to the stack, then the current panel's change. Status 3 below
    // 0 or when a step fails, nothing left behind.
    RWStatus Insert(int32_t position, std::shared_ptr<CRWFieldPanel>& panel, ErrorInfoPtr& errorInfo);
    // Moves the panel at `from` to `to`, on the server too; logged as the panel's z-order change,
    // no notification.
    RWStatus Move(int32_t from, int32_t to, ErrorInfoPtr& errorInfo);
    // Removes the panel at `position`: its neighbour becomes current (none for the only panel),
    // its fields leave one by one, then the panel itself as one undo step.
    RWStatus Remove(int32_t position, ErrorInfoPtr& errorInfo);
    // The panel `step` (+1 or -1) from the current one becomes current; status 3 (error 9) past
    // either end, nothing changed.
    RWStatus Scroll(int32_t step, ErrorInfoPtr& errorInfo);
    // One panel per child node of the stack's node; the current one is the node's "CurrentNode",
    // else panel 1. Status 3 with `errorInfo`; panels loaded before a failure stay.
    RWStatus Load(const std::shared_ptr<IDefinitionNode>& stackNode, ErrorInfoPtr& errorInfo);
    // Re-makes the panels of an "ePs" element in load `mode` (1-4) and makes the "aCE" panel (1
    // when absent or 0) current. The element is checked whole first: status 3, nothing made, for
    // another element, an "aCE" that is no number, or a child "eF" that is no panel.
    RWStatus LoadFromXML(int32_t mode, const XMLDOMElement& element, ErrorInfoPtr& errorInfo);
    // Writes the panel records back to the server definition.
    RWStatus Save(ErrorInfoPtr& errorInfo);
    // Appends "ePs" with its "aID", an "eP" with "aCE" (the current position) and each panel's
    // "eF"; status 3 at the first failing append.
    RWStatus SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo);
    // 6 clears each panel's contents; 0 lets the table go without touching the registry; any
    // other ends every panel, then takes the list out of the registry. Never raises.
    void Terminate(TerminateMode mode);

    // IRWFields. AddFromXML re-makes a panel from a panel's element (mode 4 at its "aIx" under its
    // "aID"), any other field on the current panel; Remove removes the panel of that row, and the
    // current panel stays unless it is the one removed.
    RWStatus AddFromXML(int32_t& index, const XMLDOMElement& element, int32_t mode, ErrorInfoPtr& errorInfo,
                        double x, double y) override;
    RWStatus ChangeStateOfAllFields(int32_t state, ErrorInfoPtr& errorInfo) override;
    std::shared_ptr<CRWFieldsData> Data() override { return data_; }
    bool Exists(const std::string& id) override;
    int32_t FieldsType() override { return 1; }
    RWStatus GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr& errorInfo) override;
    RWStatus Remove(int32_t index, bool deselect, ErrorInfoPtr& errorInfo) override;

    // IRWObject
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Panels; }

private:
    class Insertion;

    CRWDocument& Document() const;
    CRWStorage& Storage() const;
    std::string StackKey();
    std::string GenerateNewPanelName();
    // `written`, when given, receives the new panel's element before the insertion is complete.
    RWStatus InsertPanel(int32_t mode, int32_t position, const XMLDOMElement& element,
                         std::shared_ptr<CRWFieldPanel>& panel, int32_t& row, ErrorInfoPtr& errorInfo,
                         CRWStringConcatenator* written = nullptr);
    void FillNewPanel(int32_t row);
    // The panel's whole "eF" element, as the undo records carry it.
    static RWStatus WritePanel(CRWFieldPanel& panel, CRWStringConcatenator& xml, ErrorInfoPtr& errorInfo);
    RWStatus MovePanel(int32_t from, int32_t to, ErrorInfoPtr& errorInfo);
    // The panel's neighbour becomes current (none for the only panel); with `keepCurrent` only when
    // the removed panel is the current one.
    RWStatus RemovePanel(int32_t position, bool keepCurrent, ErrorInfoPtr& errorInfo);
    // The steps of RemovePanel, each of which may fail; what went before a failure stays.
    RWStatus RemovePanelSteps(int32_t position, CRWFieldPanel& panel, bool keepCurrent, ErrorInfoPtr& errorInfo);
    RWStatus RemovePanelFields(CRWFieldPanel& panel, ErrorInfoPtr& errorInfo);
    // Raises 9 unless `position` is one of the panels.
    void RequirePosition(int32_t position);

    std::shared_ptr<CRWFieldPanel> current_;
    CRWDocument* document_ = nullptr;  // the document owns its registry and so the list
    std::shared_ptr<CRWFieldsData> data_;
    std::weak_ptr<IRWPanelsContainer> container_;
    std::string id_;
};

}  // namespace rw
