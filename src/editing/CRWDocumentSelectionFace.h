#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/RWDoorway.h"
#include "reportwriting/IZEPRWSelection.h"

namespace rw {

class CRWDocument;
class CRWDocumentSelection;
class CRWLayout;
class CRWLayoutSelection;

// The document's selection as the host sees it. It holds the document weakly and finds the
// selection on every call, so a face kept after the document is gone raises 91. How each member
// fails is said in IZEPRWSelection.
class CRWDocumentSelectionFace : public IZEPRWSelection, private RWDoorway<CRWDocument> {
public:
    explicit CRWDocumentSelectionFace(std::weak_ptr<CRWDocument> document);

    bool CanShowProperty(int32_t propertyId, int32_t rule) override;
    bool CanShowProperty2(int32_t propertyId, int32_t rule, Variant& value) override;
    void ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values) override;
    void ChangeProperties2(const std::shared_ptr<IZEPRWPropValues>& values, const std::string& caption) override;
    void ChangeProperty(int32_t propertyId, const Variant& value) override;
    void Clear() override;
    std::shared_ptr<IZEPRWLayout> CurrentLayout() override;
    void SetCurrentLayout(const std::shared_ptr<IZEPRWLayout>& layout) override;
    void CutAndPaste(const std::string& containerId, double dx, double dy) override;
    void ExecuteEditCmd(int32_t command, const Variant& argument) override;
    int32_t Mode() override;
    void Nudge(bool horizontal, double distance) override;
    bool QueryEditCmd(int32_t command) override;
    bool QueryEditCmd2(int32_t command, Variant& state) override;
    void QuerySupportedValues(int32_t propertyId, std::vector<Variant>& values, int32_t rule, bool flag) override;
    void RemoveField(const std::shared_ptr<IZEPRWField>& field) override;
    void Resize(bool width, double distance) override;
    void SelectDocument() override;
    std::shared_ptr<IZEPRWSelectedFields> SelectedFields() override;
    std::shared_ptr<IZEPRWLayout> SelectedLayout() override;
    std::shared_ptr<IZEPRWSubsection> SelectedSubsection() override;
    void SelectField(const std::shared_ptr<IZEPRWField>& field, bool addToSelection) override;
    void SelectFields(const std::shared_ptr<IZEPRWFieldsCollection>& fields) override;
    double SelectionBottom() override;
    double SelectionLeft() override;
    double SelectionRight() override;
    double SelectionTop() override;
    void SelectLayout() override;
    void SelectSubsection(const std::shared_ptr<IZEPRWSubsection>& subsection) override;

private:
    // Runs `body` with the document and its selection, any failure reaching the host as a
    // ComError (91 once either is gone).
    template <class Body>
    auto Call(Body&& body);
    // Runs `body` on the current layout's selection with an error information and status of its
    // own; a status 3 raises.
    template <class Body>
    void Forward(Body&& body);
    // The same, refused (5) unless the selection is in field mode.
    template <class Body>
    void ForwardInFieldMode(const char* member, Body&& body);
    // A bound of the selected fields in field mode, 0.0 otherwise.
    double Bound(double (CRWLayoutSelection::*bound)());
    // What a call works on: the current layout (null, the whole document, before a load).
    static const CRWLayout* CurrentLayoutOf(CRWDocument& document);
    // Refuses (10) a command that removes from the layout of `selection` while another call works
    // in it: a handler's call made inside that one.
    void RefuseRemovalUnderACall(CRWLayoutSelection& selection) const;

};

}  // namespace rw
