#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IRWHostFaced.h"
#include "core/IRWObject.h"
#include "core/RWLifetime.h"
#include "core/TerminateMode.h"
#include "fields/IRWFieldContainer.h"
#include "fields/IRWFields.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw {

class CRWSubsectionFace;
class CRWDocument;
class CRWFieldContainerIterator;
class CRWFields;
class CRWLayout;
class CRWPropValues;
class CRWSection;
class CRWStringConcatenator;
class RWXMLElementStage;
class IRWField;

// One strip of a section, holding fields. Sizes are inches. Every property setter ignores a value
// equal to the stored one; otherwise it stores it, notifies the change and logs it for undo (the
// rules of BackColor, the gradient, Height and Name aside). Setters raise nothing: a value the
// strip could not keep (a text that holds a NUL or is no UTF-8 of XML characters, a number that
// is not finite, a gradient variant outside 0-5) is refused before anything changes and reported;
// an ignored value (a negative height or limit) is silent. The members stay virtual so that tests
// can stand in for a subsection.
class CRWSubsection : public virtual IRWObject,
                      public virtual IRWFieldContainer,
                      public IRWHostFaced,
                      public RWLifetime {
public:
    // The stored property values; a new subsection has 0, False and empty everywhere.
    struct Values {
        int32_t BackColor = 0;
        int32_t BackStyle = 0;
        bool CanGrowHeight = false;
        bool CanGrowWidth = false;
        bool CanShrinkHeight = false;
        bool CanShrinkWidth = false;
        int32_t ForceNewPage = 0;
        int32_t GradientColor = 0;
        int32_t GradientVariant = 0;
        double Height = 0;  // the strip's own height
        bool HideIfEmpty = false;
        bool KeepTogether = false;
        double MaxHeight = 0;
        double MaxWidth = 0;
        std::string Name;
        bool RepeatHorizontally = false;
        bool RepeatSection = false;
        bool ShowInHTMLViewMode = false;
        std::string Tooltip;
        bool Visible = false;
        double Width = 0;
    };

    // ---- IRWObject, IRWFieldContainer ----
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return true; }
    RWObjectType ObjectType() override { return RWObjectType::Subsection; }
    // The one face the host holds, the same object while the host keeps it. Raises 91 before
    // Construct or once the object has left the registry.
    std::shared_ptr<CRWSubsectionFace> Face();
    UnknownPtr HostFace() override;
    // Adds the field-group node on the server first when the key is empty; a failure there is
    // not reported and leaves the key empty.
    std::string COMFieldGroupKey() override;
    std::string COMKey() override { return comKey_; }
    void SetCOMFieldGroupKey(const std::string& key) { comFieldGroupKey_ = key; }
    void ForgetFieldGroup() override { comFieldGroupKey_.clear(); }
    // The key of the field group just made, forgotten again should the batch take it back.
    void KeepFieldGroupKey(const std::string& key);
    std::string KeptFieldGroupKey() override { return comFieldGroupKey_; }
    void SetCOMKey(const std::string& key) { comKey_ = key; }
    // The definition tree that holds COMKey; 0 when none does or the lookup fails.
    int32_t COMTreeType();

    // ---- Properties ----
    virtual int32_t BackColor() { return values_.BackColor; }
    virtual int32_t BackStyle() { return values_.BackStyle; }
    virtual bool CanGrowHeight() { return values_.CanGrowHeight; }
    virtual bool CanGrowWidth() { return values_.CanGrowWidth; }
    virtual bool CanShrinkHeight() { return values_.CanShrinkHeight; }
    virtual bool CanShrinkWidth() { return values_.CanShrinkWidth; }
    virtual int32_t ForceNewPage() { return values_.ForceNewPage; }
    virtual int32_t GradientColor() { return values_.GradientColor; }
    virtual int32_t GradientVariant() { return values_.GradientVariant; }
    // The layout's shared height in a horizontally rendered section, else the own height. Reports
    // its own failure and then answers 0.
    double Height() override;
    virtual bool HideIfEmpty() { return values_.HideIfEmpty; }
    virtual bool KeepTogether() { return values_.KeepTogether; }
    virtual double MaxHeight() { return values_.MaxHeight; }
    virtual double MaxWidth() { return values_.MaxWidth; }
    // The display name the collection gives the strip; never saved.
    virtual std::string Name() { return values_.Name; }
    virtual bool RepeatHorizontally() { return values_.RepeatHorizontally; }
    virtual bool RepeatSection() { return values_.RepeatSection; }
    virtual bool ShowInHTMLViewMode() { return values_.ShowInHTMLViewMode; }
    virtual std::string Tooltip() { return values_.Tooltip; }
    virtual bool Visible() { return values_.Visible; }
    double Width() override { return values_.Width; }
    // The strip's own height, whatever its section renders.
    double OwnHeight() const { return values_.Height; }

    // BackColor, GradientColor and GradientVariant may switch BackStyle too (one undo group).
    void SetBackColor(int32_t value);
    void SetBackStyle(int32_t value);
    void SetCanGrowHeight(bool value);
    void SetCanGrowWidth(bool value);
    void SetCanShrinkHeight(bool value);
    void SetCanShrinkWidth(bool value);
    void SetForceNewPage(int32_t value);
    void SetGradientColor(int32_t value);
    void SetGradientVariant(int32_t value);
    // Negative: ignored. In a horizontally rendered section it sets the layout's shared height.
    void SetHeight(double value);
    void SetHideIfEmpty(bool value);
    void SetKeepTogether(bool value);
    void SetMaxHeight(double value);  // negative: ignored
    void SetMaxWidth(double value);   // negative: ignored
    void SetName(const std::string& value);  // notified, never logged
    void SetRepeatHorizontally(bool value);
    void SetRepeatSection(bool value);
    void SetShowInHTMLViewMode(bool value);
    void SetTooltip(const std::string& value);
    void SetVisible(bool value);
    void SetWidth(double value);

    // Whether the dependent rules of the colour setters run; true after Construct.
    bool PropagatePropertyChanges() const { return propagate_; }
    void SetPropagatePropertyChanges(bool value) { propagate_ = value; }
    // The owning section's flag; false without a section.
    bool RenderHorizontally();
    // With true, raises the layout's shared height to the own height when that is larger; no
    // record, no notification. False does nothing.
    void SetRenderHorizontally(bool value);

    // ---- Lookups ----
    // The registry child of kind Fields; null when absent.
    virtual std::shared_ptr<CRWFields> Fields();
    // The owning layout; for the document's own page sections, the current layout.
    std::shared_ptr<CRWLayout> Layout();
    // The owning section; null when the strip stands in no section.
    virtual std::shared_ptr<CRWSection> Section();
    // The thresholds face of the strip's definition node; null when it cannot be found.
    UnknownPtr Thresholds();
    // The field at 1-based position `position` of the strip's z-order. Raises 9 outside 1 to the
    // number of fields.
    std::shared_ptr<IRWField> ZOrderItem(int32_t position);

    // ---- Changes by id ----
    // Converts `value` to the property's type and sets it. An id that is no property of a strip
    // (Name included) changes nothing, status 1. A value that does not convert: status 3 with
    // `errorInfo`, the old value kept.
    void ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo,
                        RWStatus& status);
    // Applies the list in order as one undo step (caption: `caption`, else the default text). The
    // first entry that fails ends it with status 3; the changes before it stay, and the undo group
    // is closed on every path.
    void ChangeProperties(const std::shared_ptr<CRWPropValues>& values, const std::string& caption,
                          ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the values the host may offer for the property: 0, 1, 2 for BackStyle, none else.
    void QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection);

    // ---- Life, persistence ----
    // Binds the strip to `document`; an empty `id` takes the document's next ID.
    virtual void Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    // The 1-based position among the section's strips; 0 when it stands among none.
    void GetIndex(int32_t& index, ErrorInfoPtr& errorInfo, RWStatus& status);
    void GetFieldContainerIterator(std::shared_ptr<CRWFieldContainerIterator>& iterator,
                                   ErrorInfoPtr& errorInfo, RWStatus& status);
    // The definition node with that key in the tree that holds COMKey; status 3 when none.
    void GetVKBTemplateNode(const std::string& nodeKey, std::shared_ptr<IDefinitionNode>& node,
                            ErrorInfoPtr& errorInfo, RWStatus& status);
    // The field-group node: left as it is without a key unless `create`, which adds one on the
    // server (status 3 when the server refuses); status 3 for a key that names no node.
    void GetVKBFieldGroupNode(bool create, std::shared_ptr<IDefinitionNode>& node,
                              ErrorInfoPtr& errorInfo, RWStatus& status);

    // ---- IRWFieldContainer ----
    // Fields, as any container answers its collection; null when absent.
    std::shared_ptr<IRWFields> FieldCollection() override;
    // GetVKBFieldGroupNode with its status as the result.
    RWStatus GetVKBFieldGroupNode(bool create, std::shared_ptr<IDefinitionNode>& node,
                                  ErrorInfoPtr& errorInfo) override;
    double Left() override { return 0.0; }
    double Top() override { return 0.0; }
    // The strip itself as the registry holds it; null once it has left the registry.
    std::shared_ptr<CRWSubsection> Subsection() override;
    // Reads the strip from its server node; a node without format reads the document's default
    // subsection format, which is left unchanged. Status 3 with `errorInfo` at the first failing
    // step.
    void Load(const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads (writes) the format entries of `scope`: 0 all, 1 all but tooltip, visibility and HTML
    // view, 2 the background. Stored directly: no record, no notification. A null format does
    // nothing.
    void LoadFromFormat(const std::shared_ptr<IServerObject>& format, int32_t scope,
                        ErrorInfoPtr& errorInfo, RWStatus& status);
    void SaveToFormat(const std::shared_ptr<IServerObject>& format, int32_t scope,
                      ErrorInfoPtr& errorInfo, RWStatus& status);
    // Restores the properties and fields of an "eSu" element. A malformed element (no "eP" or
    // "eFs", a value that does not convert) fails with status 3 before anything changes.
    void LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes the strip and its fields into the definition and the server's instance.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the "eSu" element.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The same for a caller that knows the strip's position already (the collection's walk).
    virtual void SaveToXMLAt(int32_t index, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                             RWStatus& status);
    // What the strips of one section write for the section's expanded flag: settled by the first
    // strip of a walk that writes, inside its own trap, and kept for the others (asking a page
    // section whether it is the document's own costs a search of the document's sections).
    struct SectionFlagToWrite {
        bool settled = false;
        std::optional<bool> expanded;  // none: the section is shared or missing, the flag is left out
    };
    // SaveToXMLAt within a walk over the strips of one section, sharing `section` among them: the
    // walk's own traced call frames it, so the strip and its fields write no trace lines of their
    // own (a failure is reported as SaveToXMLAt reports it).
    void SaveToXMLInWalk(int32_t index, SectionFlagToWrite& section, CRWStringConcatenator& buffer,
                         ErrorInfoPtr& errorInfo, RWStatus& status);
    // Ends the strip (see TerminateMode). Never raises.
    virtual void Terminate(TerminateMode mode);

    // The value of a strip property by id, for the tables; Empty for any other id.
    Variant GetValue(int32_t propertyId);

private:
    // The setter of the property `propertyId`: `value` is converted to the property's type, and
    // refused when the strip could not keep it, before anything changes; a failure is reported.
    void Let(int32_t propertyId, const Variant& value);
    // The rules of Let, each given the converted value.
    void LetPlain(int32_t propertyId, const Variant& typed);
    void LetHeight(double value);
    void LetDependent(int32_t propertyId, const Variant& typed, int32_t matchingStyle);
    // Stores without a record or a notification.
    void Store(int32_t propertyId, const Variant& value);
    void Notify(int32_t propertyId);
    void LogChange(int32_t propertyId, const Variant& oldValue, const Variant& newValue);
    // Raises the layout's shared height to the own height in a horizontally rendered section.
    void RaiseSharedHeight();
    void ReadFormat(const std::shared_ptr<IServerObject>& format, int32_t scope,
                    std::optional<bool> expanded);
    // The field collection registered under the strip, looked up in the registry.
    std::shared_ptr<CRWFields> FindFields();
    // The strip's "eP" element, straight into the writer.
    void WriteProperties(RWXMLElementStage& xml, int32_t index, SectionFlagToWrite& section);
    // The "eSu" element with its properties and fields, raising what fails.
    RWStatus AppendXML(int32_t index, SectionFlagToWrite& section, CRWStringConcatenator& buffer,
                       ErrorInfoPtr& errorInfo);

    CRWDocument* document_ = nullptr;  // the document owns its registry and so its subsections
    std::string id_;
    std::string comKey_;
    std::string comFieldGroupKey_;
    std::weak_ptr<CRWLayout> layout_;
    std::weak_ptr<CRWSection> section_;
    // The field collection last found in the registry, trusted while it is still bound.
    std::weak_ptr<CRWFields> fields_;
    std::weak_ptr<CRWSubsectionFace> face_;
    bool propagate_ = true;
    Values values_;
};

}  // namespace rw
