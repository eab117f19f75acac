#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWLayout.h"
#include "reportwriting/IZEPRWSelectedFields.h"
#include "reportwriting/IZEPRWSubsection.h"
#include "reportwriting/Variant.h"

namespace rw {

class IZEPRWField;
class IZEPRWFieldsCollection;
class IZEPRWPropValues;

// What the host has selected in the document, and the numbered edit commands carried out on it.
// Selections live per layout: the members that select, change or run commands act on the current
// layout's selection. Modes: 0 none, 1 document, 2 fields, 3 layout, 4 subsection.
//
// A member raises a ComError when it fails: with no current layout (91), for an object of another
// document or another make (5, nothing changed), when a member that works on selected fields is
// called outside fields mode (5), and with the error of the operation it forwards to (5 when that
// operation gave none). The property changes and the applicability queries never raise.
class IZEPRWSelection : public virtual IUnknown {
public:
    // Whether the property applies to what is selected: `rule` 0 every selected field must
    // support it, 1 one is enough. False, never raised, when it cannot be answered.
    virtual bool CanShowProperty(int32_t propertyId, int32_t rule) = 0;
    // The same, and `value` takes the selection's current value of the property (empty when the
    // selected fields differ).
    virtual bool CanShowProperty2(int32_t propertyId, int32_t rule, Variant& value) = 0;
    // Apply the list to what is selected as one undo step; never raise. Only a list made by the
    // library's factory is applied.
    virtual void ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values) = 0;
    virtual void ChangeProperties2(const std::shared_ptr<IZEPRWPropValues>& values, const std::string& caption) = 0;
    // Sets one property of what is selected; never raises.
    virtual void ChangeProperty(int32_t propertyId, const Variant& value) = 0;
    // Selects nothing; fields mode only.
    virtual void Clear() = 0;
    // Null while no layout is current.
    virtual std::shared_ptr<IZEPRWLayout> CurrentLayout() = 0;
    // Makes the layout current (one undo record and one notification when it changes); null
    // changes nothing.
    virtual void SetCurrentLayout(const std::shared_ptr<IZEPRWLayout>& layout) = 0;
    // Moves the selected fields into the container by the offsets; fields mode only. Made by a
    // handler (IZEPObservable.h) while another call works in the current layout, it is refused with
    // 10 (errors::TemporarilyLocked), as are Cut, Delete and RemovePanel of ExecuteEditCmd.
    virtual void CutAndPaste(const std::string& containerId, double dx, double dy) = 0;
    // Runs the command when it is enabled; a disabled command does nothing.
    virtual void ExecuteEditCmd(int32_t command, const Variant& argument) = 0;
    virtual int32_t Mode() = 0;
    // Moves the selected fields by `distance` inches along one axis.
    virtual void Nudge(bool horizontal, double distance) = 0;
    // Whether the command is enabled; QueryEditCmd2 also gives its state (empty for a command of
    // its own, a Boolean for toggling all conditional formatting, the current value for a
    // property command).
    virtual bool QueryEditCmd(int32_t command) = 0;
    virtual bool QueryEditCmd2(int32_t command, Variant& state) = 0;
    // Appends the values the property may take for what is selected: `rule` 0 the values every
    // field offers (`flag`: only fields that support the property count), 1 those any offers.
    // Raises outside fields and subsection mode.
    virtual void QuerySupportedValues(int32_t propertyId, std::vector<Variant>& values, int32_t rule,
                                      bool flag) = 0;
    // Takes the field out of the selected fields; fields mode only.
    virtual void RemoveField(const std::shared_ptr<IZEPRWField>& field) = 0;
    // Grows or shrinks the selected fields by `distance` inches; fields mode only.
    virtual void Resize(bool width, double distance) = 0;
    virtual void SelectDocument() = 0;
    // In fields mode the selected fields; null otherwise.
    virtual std::shared_ptr<IZEPRWSelectedFields> SelectedFields() = 0;
    // Not available: always raises.
    virtual std::shared_ptr<IZEPRWLayout> SelectedLayout() = 0;
    // In subsection mode the selected subsection; null otherwise.
    virtual std::shared_ptr<IZEPRWSubsection> SelectedSubsection() = 0;
    // Selects the field (a panel of a panel stack selects its stack), alone or added to the
    // selected fields; a field that may not join them is passed over. Null does nothing.
    virtual void SelectField(const std::shared_ptr<IZEPRWField>& field, bool addToSelection) = 0;
    // Selects exactly the fields of the collection (a collection of this document); an empty one
    // changes nothing. A list naming a field the document does not hold raises and changes nothing.
    virtual void SelectFields(const std::shared_ptr<IZEPRWFieldsCollection>& fields) = 0;
    // The bounds of the selected fields in inches, each in its own container's coordinates; 0.0
    // outside fields mode.
    virtual double SelectionBottom() = 0;
    virtual double SelectionLeft() = 0;
    virtual double SelectionRight() = 0;
    virtual double SelectionTop() = 0;
    virtual void SelectLayout() = 0;
    virtual void SelectSubsection(const std::shared_ptr<IZEPRWSubsection>& subsection) = 0;
};

}  // namespace rw
