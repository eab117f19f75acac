/*
 * Implements the nodes of a definition tree, where a parent owns its children and a child refers
 * back weakly. Many optional fields sit in a separate block, read through Held() and created by
 * Extras() when a write needs it. Unit, field and control lists belong to certain node types, and
 * asking another type for them fails. Writes in place, here and in the CControl methods, first
 * register a function that puts the old state back, then change the value.
 */
#include "platform/server/CDefinitionNode.h"

#include <cstdint>
#include <stdexcept>

#include "platform/server/CFormatObject.h"
#include "platform/server/CTemplate.h"
#include "platform/server/InPlaceWrites.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

CDefinitionNode::CDefinitionNode(std::string_view key, int32_t nodeType, int32_t subtype)
    : key_(key), nodeType_(nodeType), subtype_(subtype) {}

// Reading allocates nothing: a node without the block shows one shared default block. A reference
// taken before Extras() creates the real block still names the shared one, so call Held() again
// after a write.
const NodeExtras& CDefinitionNode::Held() const {
    static const NodeExtras none;
    return extras_ ? *extras_ : none;
}

NodeExtras& CDefinitionNode::Extras() {
    if (!extras_) extras_ = std::make_unique<NodeExtras>();
    return *extras_;
}

void CDefinitionNode::SetName(std::string name) {
    // Extras() may allocate, so it is reached only when Keeps returns false.
    if (!Keeps(name.empty())) Extras().name = std::move(name);
}

void CDefinitionNode::SetPageByStyle(int32_t style) {
    if (!Keeps(style == 0)) Extras().pageByStyle = style;
}

void CDefinitionNode::SetCurrentElement(std::string element) {
    if (!Keeps(element.empty())) Extras().currentElement = std::move(element);
}

void CDefinitionNode::SetCurrentNodeKey(const std::string& key) {
    // An unchanged key returns here, so it registers nothing to take back.
    if (key == Held().currentNodeKey) return;
    // Must run before the write, since `was` copies the old key. The captured `node` keeps this
    // node alive for as long as the function is kept.
    InPlaceWrites::Hold([this] {
        return InPlaceWrites::TakeBack(
            [node = shared_from_this(), was = Held().currentNodeKey] { node->Extras().currentNodeKey = was; });
    });
    if (!Keeps(key.empty())) Extras().currentNodeKey = key;
}

void CDefinitionNode::SetContent(UnknownPtr content) {
    if (!Keeps(!content)) Extras().content = std::move(content);
}

void CDefinitionNode::SetTemplate(std::shared_ptr<IServerObject> object) {
    if (!Keeps(!object)) Extras().templateObject = std::move(object);
}

void CDefinitionNode::SetLinkedTemplate(std::shared_ptr<IServerObject> object) {
    if (!Keeps(!object)) Extras().linkedTemplate = std::move(object);
}

std::shared_ptr<IDefinitionNode> CDefinitionNode::FirstChild() const {
    return children_.Empty() ? nullptr : children_.At(0);
}

std::shared_ptr<IDefinitionNode> CDefinitionNode::NextSibling() const {
    const auto parent = parent_.lock();
    const auto index = Index();
    // The last child has no next sibling: with three children, index 2 gives 3 >= 3 and so null. A
    // node without a living parent has none either.
    if (!parent || !index || *index + 1 >= parent->children_.Size()) return nullptr;
    return parent->children_.At(*index + 1);
}

std::shared_ptr<IDefinitionNode> CDefinitionNode::Child(int32_t position) const {
    // Positions count from 1, so position 1 reads the child at index 0.
    return children_.At(CheckPosition(position, children_.Size(), "The node"));
}

void CDefinitionNode::SetFormat(const std::shared_ptr<IFormatObject>& format) {
    SetFormatByIndex(1, format);
}

UnknownPtr CDefinitionNode::Definition() {
    if (const auto& content = Held().content) return content;
    return shared_from_this();
}

std::shared_ptr<IFormatObject> CDefinitionNode::FormatByIndex(int32_t index) const {
    if (index < 1) Fail(failures::BadIndex, "No format object at " + std::to_string(index));
    return formats_.At(index);
}

void CDefinitionNode::SetFormatByIndex(int32_t index, const std::shared_ptr<IFormatObject>& format) {
    if (index < 1) Fail(failures::BadIndex, "No format object at " + std::to_string(index));
    auto own = format ? OwnObject<CFormatObject>(format, "format object") : nullptr;
    // Compared by identity: setting the object already there is no change, while an equal but
    // separate one is.
    if (own == formats_.At(index)) return;
    InPlaceWrites::Hold([&] {
        // Puts the old format back through SetOwnFormat, not through this method, which would
        // register the restoring as a write of its own.
        return InPlaceWrites::TakeBack(
            [node = shared_from_this(), index, was = formats_.At(index)] { node->SetOwnFormat(index, was); });
    });
    SetOwnFormat(index, std::move(own));
}

void CDefinitionNode::SetOwnFormat(int32_t index, std::shared_ptr<CFormatObject> format) {
    formats_.Set(index, std::move(format));
}

int32_t CDefinitionNode::SectionType() const {
    return nodeType_ == kNodeSection ? subtype_ : 0;
}

std::optional<std::size_t> CDefinitionNode::Index() const {
    const auto parent = parent_.lock();
    if (!parent) return std::nullopt;
    return parent->children_.IndexOf(*this);
}

void CDefinitionNode::InsertChild(std::size_t index, const std::shared_ptr<CDefinitionNode>& child) {
    // Weak, because the parent owns the child: strong pointers both ways would keep the two alive
    // for good. A former parent's list is not touched here, so take the child out of it first.
    child->parent_ = weak_from_this();
    children_.Insert(index, child);
}

void CDefinitionNode::RemoveChild(std::size_t index) {
    // The pointer RemoveAt returns keeps the child alive until its parent link is cleared.
    children_.RemoveAt(index)->parent_.reset();
}

std::size_t CDefinitionNode::RemoveChild(const CDefinitionNode& child) {
    std::size_t index = 0;
    TakeChild(child, index);
    return index;
}

// Hands the child over to the caller and reports the index it had. A node that is no child of this
// one raises std::out_of_range, and its own parent link stays as it was.
std::shared_ptr<CDefinitionNode> CDefinitionNode::TakeChild(const CDefinitionNode& child, std::size_t& index) {
    auto taken = children_.Remove(child, index);
    if (!taken) throw std::out_of_range("CDefinitionNode::RemoveChild");
    taken->parent_.reset();
    return taken;
}

// Climbs from the given node to its root, so the cost is the depth, not the size of the tree. A
// node contains itself.
bool CDefinitionNode::Contains(const CDefinitionNode& node) const {
    for (auto walk = node.shared_from_this(); walk; walk = walk->parent_.lock()) {
        if (walk.get() == this) return true;
    }
    return false;
}

std::shared_ptr<CGroupByUnitList> CDefinitionNode::UnitList() {
    if (nodeType_ != kNodeSection) Fail(failures::NotSupported, "Node " + NodeKey() + " has no units");
    auto& units = Extras().units;
    // The unit list shares the node's sort list. SortList() calls Extras() as well, but the block
    // exists by now, so the reference `units` stays valid.
    if (!units) units = std::make_shared<CGroupByUnitList>(SortList());
    return units;
}

std::shared_ptr<CFieldNodeList> CDefinitionNode::FieldList() {
    if (nodeType_ != kNodeFieldGroup) Fail(failures::NotSupported, "Node " + NodeKey() + " has no fields");
    auto& fields = Extras().fields;
    if (!fields) fields = std::make_shared<CFieldNodeList>();
    return fields;
}

// Creates the list on first use. The counting methods read Held() instead, so merely asking for a
// count creates nothing.
std::shared_ptr<CControlList> CDefinitionNode::Controls() {
    if (nodeType_ != kNodeControl && nodeType_ != kNodeTemplate) {
        Fail(failures::NotSupported, "Node " + NodeKey() + " has no controls");
    }
    auto& controls = Extras().controls;
    if (!controls) controls = std::make_shared<CControlList>();
    return controls;
}

std::shared_ptr<IServerObject> CDefinitionNode::Template() {
    const auto& held = Held();
    // A template set on the node wins. Only a template node falls back to its content, and the
    // cast gives null when that is no server object.
    if (held.templateObject || nodeType_ != kNodeTemplate) return held.templateObject;
    return std::dynamic_pointer_cast<IServerObject>(held.content);
}

std::shared_ptr<IServerObject> CDefinitionNode::GetLinkedTemplate(const UnknownPtr& documentInstance) {
    if (!documentInstance) Fail(failures::InvalidArgument, "No document instance");
    // The linked template set on the node comes first; without one, the node's own template counts
    // if its origin is linked.
    if (const auto& linked = Held().linkedTemplate) return linked;
    const auto own = std::dynamic_pointer_cast<CTemplate>(Template());
    if (own && own->State().origin == kTemplateLinked) return own;
    return nullptr;
}

std::shared_ptr<IControlList> CDefinitionNode::ControlList() {
    if (nodeType_ != kNodeTemplate) Fail(failures::NotSupported, "Node " + NodeKey() + " is no template node");
    // Null as long as no list has been made; unlike Controls(), this does not make one.
    return Held().controls;
}

std::shared_ptr<CSortList> CDefinitionNode::SortList() {
    auto& sorts = Extras().sorts;
    if (!sorts) sorts = std::make_shared<CSortList>();
    return sorts;
}

std::shared_ptr<IFormatObject> CControl::FormatByIndex(int32_t index) const {
    if (index != 1) Fail(failures::BadIndex, "No format object at " + std::to_string(index));
    return format;
}

void CControl::SetFormatByIndex(int32_t index, const std::shared_ptr<IFormatObject>& value) {
    if (index != 1) Fail(failures::BadIndex, "No format object at " + std::to_string(index));
    auto made = std::dynamic_pointer_cast<CFormatObject>(value);
    if (value && !made) Fail(failures::InvalidArgument, "Not a format object of this server");
    // Comes after both checks, so a refused value registers nothing.
    HoldAsItStands();
    format = made;
}

void CControl::HoldAsItStands() {
    // Copies the whole control, its lists included, but once an era: later writes in the same era
    // are covered by the first copy.
    InPlaceWrites::HoldOnce(heldEra, [this] {
        return InPlaceWrites::TakeBack([control = shared_from_this(), was = CControl(*this)] {
            // The copy carries the slot the control had when it was taken. The control may have
            // moved since, so its current slot is saved across the assignment; otherwise the list
            // would look for it in the wrong place.
            const std::size_t slot = control->orderSlot;
            *control = was;
            control->orderSlot = slot;
        });
    });
}

int32_t CDefinitionNode::ControlCount() {
    if (nodeType_ != kNodeControl) Fail(failures::NotSupported, "Node " + NodeKey() + " is no control node");
    const auto& controls = Held().controls;
    return controls ? static_cast<int32_t>(controls->Size()) : 0;
}

std::shared_ptr<ISelectorDefinition> CDefinitionNode::ControlItem(int32_t position) {
    const auto count = static_cast<std::size_t>(ControlCount());
    const auto at = CheckPosition(position, count, "The control node");
    // CheckPosition fails for every position when the count is 0, so the block and its list exist
    // once this line is reached.
    return extras_->controls->Items().At(at);
}

std::string CControl::TargetKey(int32_t position) const {
    // Counts from 1: position 1 reads targetKeys[0], and an empty list has no valid position.
    return targetKeys[CheckPosition(position, targetKeys.size(), "The control's target list")];
}

int32_t CDefinitionNode::ControlDefinitionCount() {
    if (nodeType_ != kNodeTemplate) Fail(failures::NotSupported, "Node " + NodeKey() + " is no template node");
    const auto& controls = Held().controls;
    return controls ? static_cast<int32_t>(controls->Size()) : 0;
}

std::shared_ptr<ITemplateControlDefinition> CDefinitionNode::ControlDefinition(int32_t position) {
    const auto count = static_cast<std::size_t>(ControlDefinitionCount());
    const auto at = CheckPosition(position, count, "The template node");
    // ControlDefinitionCount() gave a count above 0 if this line is reached, so neither pointer is
    // null.
    return extras_->controls->Items().At(at);
}

// Held whole: a write in place takes the list out and puts an empty one in its place.
void CDefinitionNode::ClearControls() {
    // Also turns away nodes that are no control nodes, and proves that the list used below exists.
    if (ControlCount() == 0) return;
    // In era 0 the same list object is emptied, which those who share it see. Otherwise it is
    // replaced, and they keep the old controls.
    if (InPlaceWrites::Era() == 0) {
        extras_->controls->Clear();
        return;
    }
    // Made before anything is registered, so a failed allocation leaves the node unchanged.
    auto fresh = std::make_shared<CControlList>();
    InPlaceWrites::Hold([this] {
        return InPlaceWrites::TakeBack(
            [node = shared_from_this(), was = extras_->controls] { node->Extras().controls = was; });
    });
    extras_->controls = std::move(fresh);
}

std::string CControl::CurrentElementKey(int32_t position) const {
    return currentElements[CheckPosition(position, currentElements.size(), "The selector's current elements")];
}

namespace {

// The template the server keeps in a template node is its content.
const TemplateState* StateOf(const UnknownPtr& object) {
    const auto own = std::dynamic_pointer_cast<CTemplate>(object);
    // Points into the template after `own` is gone, so it is valid only while the caller's content
    // keeps that template alive.
    return own ? &own->State() : nullptr;
}

}  // namespace

std::shared_ptr<IServerObject> CDefinitionNode::TemplateDataSource() {
    if (nodeType_ != kNodeTemplate) Fail(failures::NotSupported, "Node " + NodeKey() + " is no template node");
    // Looks at the content alone, whereas Template() prefers a template set on the node.
    const auto* state = StateOf(Held().content);
    return state ? state->dataSource : nullptr;
}

int32_t CDefinitionNode::TemplateViewMode() {
    if (nodeType_ != kNodeTemplate) Fail(failures::NotSupported, "Node " + NodeKey() + " is no template node");
    const auto* state = StateOf(Held().content);
    // A node whose content is no CTemplate, or that has no content, reports mode 1.
    return state ? state->displayMode : 1;
}

bool CDefinitionNode::TemplateLinked() {
    if (nodeType_ != kNodeTemplate) Fail(failures::NotSupported, "Node " + NodeKey() + " is no template node");
    const auto* state = StateOf(Held().content);
    // Either sign is enough: a linked template set on the node, or content whose own origin is
    // linked.
    return Held().linkedTemplate || (state && state->origin == kTemplateLinked);
}

std::shared_ptr<ITemplateHolder> CDefinitionNode::TemplateHolder() {
    if (nodeType_ != kNodeTemplate) Fail(failures::NotSupported, "Node " + NodeKey() + " is no template node");
    return shared_from_this();
}

}  // namespace rw::server
