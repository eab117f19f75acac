#include "fields/CRWFieldsData.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <utility>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/RWFieldKindTable.h"
#include "fields/gridgraph/IRWReferences.h"
#include "fields/simple/CRWPictureCache.h"
#include "layout/CRWSubsection.h"
#include "platform/com/FoldedKey.h"
#include "platform/com/modTextRules.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IPropertySets.h"
#include "reportwriting/server/IServerSession.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {

namespace {

// An all-zero record: what a row of a block not yet allocated reads as.
const FieldRecord& ZeroRow() {
    static const FieldRecord kZeroRow{};
    return kZeroRow;
}

constexpr const char* kClass = "CRWFieldsData";
constexpr int32_t kUndoReplay = 4;
constexpr int32_t kPanelBackColor = 0xC0C0C0;
constexpr int32_t kSecondaryDataProvider = 122;


// The whole-number value of a required attribute; raises 5 when it is missing and 13 when it is
// no number.
int32_t NumberAttribute(const XMLDOMElement& element, const char* name) {
    const auto text = element.GetAttribute(name);
    if (!text) throw RWError(errors::InvalidProcedureCall, std::string("No attribute ") + name);
    return Variant(*text).ToLong();
}

RWFieldType FieldTypeAttribute(const XMLDOMElement& element) {
    const int32_t code = NumberAttribute(element, "aF");
    if (code < static_cast<int32_t>(RWFieldType::GridGraph) ||
        code > static_cast<int32_t>(RWFieldType::Text)) {
        throw RWError(errors::InvalidProcedureCall, "No field kind " + std::to_string(code));
    }
    return static_cast<RWFieldType>(code);
}

// A lasting kind without a maker cannot be allocated at all.
void RequireMaker(RWFieldType fieldType) {
    if (IsLastingFieldKind(fieldType) && !FieldKindEntry(fieldType).makeLasting) {
        throw RWError(errors::InvalidProcedureCall,
                      "No field kind " + std::to_string(static_cast<int32_t>(fieldType)));
    }
}

}  // namespace

void CRWFieldsData::Construct(CRWDocument& document, const std::string& containerID,
                              ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "Construct", errorInfo, [&] {
        document_ = &document;
        containerID_ = containerID;
        keyIndex_.Clear();
        filed_.assign(filed_.size(), false);  // keeps its room: a mark is never made by allocating
        ++keyResets_;
        terminated_ = false;
        return RWStatus::Done;
    });
}

std::shared_ptr<CRWFieldsData> CRWFieldsData::MakeBound(CRWDocument& document, std::string& containerID,
                                                        ErrorInfoPtr& errorInfo, RWStatus& status) {
    if (containerID.empty()) containerID = document.NextID();
    auto table = std::make_shared<CRWFieldsData>();
    table->Construct(document, containerID, errorInfo, status);
    return table;
}

void CRWFieldsData::Terminate(TerminateMode) {
    document_ = nullptr;
    keyIndex_.Clear();
    filed_.assign(filed_.size(), false);
    ++keyResets_;
    terminated_ = true;
}

CRWDocument& CRWFieldsData::Document() const {
    if (!document_) throw RWError::MissingObject("document of the field records");
    return *document_;
}

FieldRecord& CRWFieldsData::Row(int32_t index) {
    CheckRow(index);
    if (index < kBlockRows) return first_[static_cast<size_t>(index)];
    auto& block = blocks_[static_cast<size_t>(index / kBlockRows - 1)];
    if (!block) block = std::make_unique<FieldRecord[]>(static_cast<size_t>(kBlockRows));
    return block[static_cast<size_t>(index % kBlockRows)];
}

// Every getter reads through here: an allocated row is answered after one bounds check, and only
// a miss asks whether the index lies outside the rows.
const FieldRecord& CRWFieldsData::Row(int32_t index) const {
    if (const FieldRecord* row = AllocatedRow(index)) return *row;
    CheckRow(index);
    return ZeroRow();
}

const FieldRecord* CRWFieldsData::AllocatedRow(int32_t index) const {
    if (index < 0 || index >= capacity_) return nullptr;
    if (index < kBlockRows) return &first_[static_cast<size_t>(index)];
    const auto& block = blocks_[static_cast<size_t>(index / kBlockRows - 1)];
    return block ? &block[static_cast<size_t>(index % kBlockRows)] : nullptr;
}

void CRWFieldsData::CheckRow(int32_t index) const {
    if (index < 0 || index >= capacity_) {
        throw RWError(errors::SubscriptOutOfRange, "No field record " + std::to_string(index));
    }
}

void CRWFieldsData::Allocate(int32_t capacity) {
    filed_.resize(static_cast<size_t>(capacity));
    first_.resize(static_cast<size_t>(std::min(capacity, kBlockRows)));
    blocks_.resize(static_cast<size_t>(std::max(0, (capacity - 1) / kBlockRows)));
    capacity_ = capacity;
}

const int32_t* CRWFieldsData::FindKey(std::string_view key) const {
    if (terminated_) throw RWError::MissingObject("key index of the field records");
    return keyIndex_.Find(FoldedKey(key).View());
}

void CRWFieldsData::IndexKey(int32_t index) {
    keyIndex_.Assign(FoldedKey(Row(index).ID).View(), index);
    MarkFiled(index, true);
}

// The marks are sized with the rows, so marking allocates nothing and cannot fail after the key
// is filed; a row without a mark only costs its own lookup.
void CRWFieldsData::MarkFiled(int32_t index, bool filed) {
    const auto row = static_cast<size_t>(index);
    if (row < filed_.size()) filed_[row] = filed;
}

void CRWFieldsData::AddNew(RWFieldType fieldType, int32_t& index, ErrorInfoPtr& errorInfo,
                           int32_t position, RWStatus& status) {
    index = -1;
    status = Trapped(kClass, "AddNew", errorInfo, [&] {
        RequireMaker(fieldType);
        const std::string key = Document().NextID();
        RWStatus room = RWStatus::Failed;
        EnsureCapacity(1, errorInfo, room);
        if (room == RWStatus::Failed) return RWStatus::Failed;
        index = TakeRow(key, fieldType);
        return Register(index, fieldType, fieldType == RWFieldType::Panel ? position : 0, errorInfo);
    });
}

void CRWFieldsData::AddFromXML(int32_t mode, const XMLDOMElement& element, int32_t& index,
                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "AddFromXML", errorInfo, [&] {
        const RWFieldType fieldType = FieldTypeAttribute(element);
        std::string key;
        int32_t position = 0;
        CRWDocument& document = Document();
        if (mode == kUndoReplay) {
            position = NumberAttribute(element, "aIx");
            // Checked before a row or a key is taken; 0 appends, as in the other modes.
            if (position < 0) {
                throw RWError(errors::InvalidProcedureCall,
                              "The field's place aIx=\"" + std::to_string(position) + "\" is negative");
            }
            key = element.GetAttribute("aID").value_or("");
            if (key.empty()) throw RWError(errors::InvalidProcedureCall, "No attribute aID");
            // A live field keeps its row untouched; the registry would refuse the key anyway. Rows
            // are found whatever the case of a key's letters and the registry's keys are not, so
            // a key that differs from a live field's only in case names that field's row too.
            CRWStorage& storage = *RWRequire(document.Storage(), "registry");
            const int32_t* known = FindKey(key);
            if (storage.IsRegistered(key) || (known && storage.IsRegistered(Row(*known).ID))) {
                throw RWError(errors::DuplicateKey, "Field " + key + " is already there");
            }
        }
        RequireMaker(fieldType);
        if (mode != kUndoReplay) key = document.NextID();
        if (!FindKey(key)) {
            RWStatus room = RWStatus::Failed;
            EnsureCapacity(1, errorInfo, room);
            if (room == RWStatus::Failed) return RWStatus::Failed;
        }
        index = TakeRow(key, fieldType);
        return Register(index, fieldType, position, errorInfo);
    });
}

int32_t CRWFieldsData::TakeRow(const std::string& key, RWFieldType fieldType) {
    int32_t index = 0;
    if (const int32_t* known = FindKey(key)) {
        index = *known;
    } else {
        index = recordCount_++;
        keyIndex_.Assign(FoldedKey(key).View(), index);
    }
    FieldRecord& row = Row(index);
    row.ID = key;
    row.FieldType = static_cast<int32_t>(fieldType);
    MarkFiled(index, true);
    return index;
}

RWStatus CRWFieldsData::Register(int32_t index, RWFieldType fieldType, int32_t position,
                                 ErrorInfoPtr& errorInfo) {
    CRWStorage& storage = *RWRequire(Document().Storage(), "registry");
    RWStatus status = RWStatus::Failed;
    if (const auto maker = FieldKindEntry(fieldType).makeLasting; IsLastingFieldKind(fieldType)) {
        auto object = maker(Document(), *this, index, errorInfo, status);
        if (status == RWStatus::Failed) return RWStatus::Failed;
        if (fieldType == RWFieldType::Panel || position != 0) {
            storage.InsertByIndex1(object, containerID_, position, errorInfo, status);
        } else {
            storage.Add1(object, containerID_, errorInfo, status);
        }
    } else if (position != 0) {
        storage.InsertByIndex2(Row(index).ID, containerID_, position, errorInfo, status);
    } else {
        storage.Add2(Row(index).ID, containerID_, errorInfo, status);
    }
    return status == RWStatus::Failed ? RWStatus::Failed : RWStatus::Done;
}

void CRWFieldsData::GetIndex(const std::string& key, int32_t& index, ErrorInfoPtr& errorInfo,
                             RWStatus& status) {
    RunTraced(kClass, "GetIndex", errorInfo, status, [&] {
        const int32_t* known = FindKey(key);
        if (!known) throw RWError(errors::InvalidProcedureCall, "No field " + key);
        index = *known;
        return RWStatus::Done;
    });
}

bool CRWFieldsData::IsLive(const std::string& key) const {
    return LiveRow(key) >= 0;
}

bool CRWFieldsData::IsLiveRow(int32_t index) const {
    const std::string& key = IDOf(index);
    // A table left terminated (a Construct that failed part-way) answers from the key lookup,
    // which refuses it.
    if (terminated_ || static_cast<size_t>(index) >= filed_.size() || !filed_[static_cast<size_t>(index)]) {
        return IsLive(key);
    }
    return TrapSilently(false, [&] { return RegisteredHere(key); });
}

int32_t CRWFieldsData::LiveRow(const std::string& key) const {
    return TrapSilently(int32_t{-1}, [&] {
        const int32_t* known = FindKey(key);
        if (!known) return -1;
        const int32_t row = *known;  // the registry's calls must not meet a slot the index moved
        return RegisteredHere(key) ? row : -1;
    });
}

bool CRWFieldsData::RegisteredHere(const std::string& key) const {
    const auto& storage = Document().Storage();
    if (!storage) return false;
    // The common answer, registered under exactly the container's key, needs no copy of the
    // parent's key; a parent's key in other letter case still counts. A host tree that raises
    // where it should answer false must not keep the compare from running. A removed field's key
    // is no longer registered: asked first, so that its answer is no error taken and dropped.
    return TrapSilently(false, [&] { return storage->IsChildOf(key, containerID_); }) ||
           (storage->IsRegistered(key) && EqualsIgnoringAsciiCase(storage->GetParentID(key), containerID_));
}

void CRWFieldsData::EnsureCapacity(int32_t n, ErrorInfoPtr&, RWStatus& status) {
    status = RWStatus::Failed;
    if (n < 1) return;
    status = TrapSilently(RWStatus::Failed, [&] {
        if (recordCount_ == 0 || IsArrayEmpty()) {
            first_.clear();
            blocks_.clear();
            filed_.clear();
            Allocate(n);
        } else if (recordCount_ >= Capacity()) {
            int64_t size = 2 * static_cast<int64_t>(recordCount_);
            size = std::max<int64_t>(size, static_cast<int64_t>(recordCount_) + n);
            if (size > INT32_MAX) throw RWError(errors::Overflow, "Too many field records");
            Allocate(static_cast<int32_t>(size));
        }
        return RWStatus::Done;
    });
}

void CRWFieldsData::SetDataSource(int32_t index, const UnknownPtr& value) {
    auto source = std::dynamic_pointer_cast<IDataSourceHandle>(value);
    if (value && !source) throw RWError(errors::TypeMismatch, "Not a data source");
    Row(index).DataSource = std::move(source);
}

void CRWFieldsData::SetLineOrientation(int32_t index, int32_t value) {
    FieldRecord& row = Row(index);
    if (value == 0) {
        row.Width = std::max(row.Width, row.Height);
        row.Height = 0;
        row.WidthMode = row.HeightMode;
    } else if (value == 1) {
        row.Height = std::max(row.Height, row.Width);
        row.Width = 0;
        row.HeightMode = row.WidthMode;
    }
    row.LineOrientation = value;
}

// Through the document's pictures, as the definition load: a source many fields show, or one a
// field shows again after an undo or a paste, is fetched once.
void CRWFieldsData::LetPicture(int32_t index) {
    FieldRecord& row = Row(index);
    PictureDispPtr picture;
    double height = 0;
    double width = 0;
    ErrorInfoPtr ignored;
    if (Document().PictureCache().LoadPicture(picture, height, width, row.ImageSource, ignored) ==
        static_cast<int32_t>(RWStatus::Done)) {
        row.Picture = std::move(picture);
        row.PictureHeight = height;
        row.PictureWidth = width;
    } else {
        row.Picture = nullptr;
    }
}

std::string CRWFieldsData::SecondaryDataProviders(int32_t index) const {
    const std::string& id = Row(index).ID;
    if (!document_) return {};
    const auto references = document_->References();
    const auto cluster =
        references ? references->GetCluster(id + "," + std::to_string(kSecondaryDataProvider)) : nullptr;
    std::string targets;
    for (int32_t position = 1; cluster && position <= cluster->Count(); ++position) {
        if (position > 1) targets += ',';
        targets += cluster->Item(position)->TargetObjectID();
    }
    return targets;
}

std::shared_ptr<CRWSubsection> CRWFieldsData::Subsection() {
    return TracedReportAndSwallow(kClass, "Subsection", std::shared_ptr<CRWSubsection>(), [&] {
        auto& storage = *RWRequire(Document().Storage(), "registry");
        return std::dynamic_pointer_cast<CRWSubsection>(
            storage.GetAncestor(containerID_, RWObjectType::Subsection));
    });
}

std::shared_ptr<IDefinitionNode> CRWFieldsData::GetTemplateNode(int32_t index) {
    return ReportAndSwallow(kClass, "Get GetTemplateNode", std::shared_ptr<IDefinitionNode>(), [&] {
        // A field outside any strip (one made for the defaults' element) has no node to find.
        if (Row(index).COMKey.empty()) return std::shared_ptr<IDefinitionNode>();
        const auto subsection = RWRequire(Subsection(), "subsection");
        const auto definition = RWRequire(Document().VKBDocumentDefinition(), "document definition");
        return definition->FindNode(subsection->COMTreeType(), Row(index).COMKey);
    });
}

std::shared_ptr<IServerObject> CRWFieldsData::Template(int32_t index) {
    return ReportAndSwallow(kClass, "Template", std::shared_ptr<IServerObject>(), [&] {
        const auto node = QueryInterface<ITemplateNode>(GetTemplateNode(index));
        if (!node) return std::shared_ptr<IServerObject>();
        if (Row(index).Linked) return node->GetLinkedTemplate(Document().VKBDocumentInstance());
        return node->Template();
    });
}

std::shared_ptr<IServerObject> CRWFieldsData::SelectedAutostyleID(int32_t index) {
    return TrapSilently(std::shared_ptr<IServerObject>(), [&] {
        const auto chosen = Template(index);
        if (!chosen) return std::shared_ptr<IServerObject>();
        const auto sets = RWRequire(chosen->PropertySets(), "property sets");
        const auto set = RWRequire(sets->Item("Template Formatting"), "template formatting");
        const std::string id = RWRequire(set->Item("SelectedAutostyleID"), "autostyle")->Value().ToString();
        const auto session = RWRequire(Document().VKBSession(), "session");
        return RWRequire(session->ObjectSource(), "object source")
            ->FindObject(id, server::kTypeAutostyle, 0, nullptr, 0, 0);
    });
}

void CRWFieldsData::Update3DBorderColors(int32_t index) {
    ReportAndSwallow(kClass, "Update3DBorderColors", 0, [&] {
        FieldRecord& row = Row(index);
        const auto type = static_cast<RWFieldType>(row.FieldType);
        const bool panel = type == RWFieldType::Panel || type == RWFieldType::PanelStack;
        int32_t bottom = 0;
        int32_t left = 0;
        int32_t right = 0;
        int32_t top = 0;
        RWGet3DBorders(panel ? kPanelBackColor : row.BackColor, row.Border3DEffect, bottom, left,
                       right, top);
        row.Border3DColorBottom = bottom;
        row.Border3DColorLeft = left;
        row.Border3DColorRight = right;
        row.Border3DColorTop = top;
        return 0;
    });
}

}  // namespace rw
