#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/FlatKeyIndex.h"
#include "core/RWKeepableValue.h"
#include "core/TerminateMode.h"
#include "fields/FieldRecord.h"
#include "fields/RWFieldType.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IPictureDisp.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw {

class CRWDocument;
class CRWStorage;
class CRWStringConcatenator;
class CRWSubsection;
class FieldXMLWriter;
class IThresholdSetList;
class ISelectorDefinition;

// The record table of one field collection: one row per field, numbered from 0, holding every
// value of the field. Rows are only ever appended; a removed field keeps its row and its key, so a
// row index means the same field for the life of the table. Which rows are live, and in which
// order, is the registry's business: each row's key is registered as a child of ContainerID.
//
// The member accessors check nothing but that the row is allocated (an index outside the
// allocated rows raises 9 to the caller) and, in the setters, that the document can keep the
// value. They keep no undo record and send no notification.
class CRWFieldsData {
public:
    virtual ~CRWFieldsData() = default;

    // Binds the table to its document and to the registry key of the owning collection. Status 1.
    void Construct(CRWDocument& document, const std::string& containerID, ErrorInfoPtr& errorInfo,
                   RWStatus& status);
    // A new table of a collection or panel list, bound to `document` under `containerID`; an
    // empty `containerID` first takes the document's next ID.
    static std::shared_ptr<CRWFieldsData> MakeBound(CRWDocument& document, std::string& containerID,
                                                    ErrorInfoPtr& errorInfo, RWStatus& status);
    // Lets go of the document and the key index; afterwards allocation and key lookup fail with
    // status 3 while the accessors keep reading and writing the rows. Never raises.
    virtual void Terminate(TerminateMode mode);

    // Allocates a row for a new field of `fieldType` under the document's next ID and registers it
    // under ContainerID: a panel at the 1-based `position` (0 or past the end appends), every
    // other kind appended. `index` is -1 until a row is allocated. Status 3 with `errorInfo` when
    // a lasting kind has no maker (nothing changed), or when the registry refuses (the row stays).
    void AddNew(RWFieldType fieldType, int32_t& index, ErrorInfoPtr& errorInfo, int32_t position,
                RWStatus& status);
    // Allocates the row of the field an "eF" element describes, reading only "aF", "aID" and
    // "aIx". Mode 4 (undo replay) keeps the element's key, re-uses the row of a removed field of
    // that key and registers it at position "aIx"; the other modes take the next ID and append.
    // Status 3, with nothing changed and no ID taken, when "aF" is not a number from 1 to 9, when
    // mode 4 lacks "aID" or a numeric "aIx" of 0 or more, or when mode 4 names a key still
    // registered.
    void AddFromXML(int32_t mode, const XMLDOMElement& element, int32_t& index,
                    ErrorInfoPtr& errorInfo, RWStatus& status);
    // The row of `key` (letter case ignored). Status 3 with `index` unchanged for a key never seen.
    void GetIndex(const std::string& key, int32_t& index, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The row of `key`, -1 when the table holds none or its keys are let go: neither traced nor
    // a failure, for a walk that notes the row of every field it meets.
    int32_t RowOf(const std::string& key) const {
        const int32_t* known = terminated_ ? nullptr : FindKey(key);
        return known ? *known : -1;
    }
    // Rises each time the keys are cleared (Construct, Terminate): a row noted for a key is still
    // that key's while this stays the same and the registry has not changed.
    uint32_t KeyResets() const { return keyResets_; }
    // Whether `key` is a field of this table that is live: registered as a child of ContainerID.
    // False for an unknown key, after Terminate, or when the registry cannot answer.
    bool IsLive(const std::string& key) const;
    // The row of `key` when IsLive(key), otherwise -1: one key lookup for both answers.
    int32_t LiveRow(const std::string& key) const;
    // IsLive(IDOf(index)) for an allocated row, reading the key index only when the row was not
    // filed under its ID since the keys were last cleared. Raises 9 like the accessors.
    bool IsLiveRow(int32_t index) const;

    // Makes room for `n` more rows: a table without rows gets exactly `n`; a full table grows to
    // twice RecordCount (at least RecordCount + n). Status 3 with nothing changed for n < 1 or
    // when the rows cannot be had.
    void EnsureCapacity(int32_t n, ErrorInfoPtr& errorInfo, RWStatus& status);
    // True while no row was ever allocated.
    bool IsArrayEmpty() const { return capacity_ == 0; }
    // The rows allocated, in use or not.
    int32_t Capacity() const { return capacity_; }
    int32_t RecordCount() const { return recordCount_; }
    // The definition loader counts the rows of a whole container before it reserves them. A value
    // below 0 is taken as 0.
    void SetRecordCount(int32_t count) { recordCount_ = count < 0 ? 0 : count; }
    const std::string& ContainerID() const { return containerID_; }
    // The row's ID itself, for a caller that only reads it while the rows stay where they are
    // (ID() copies it, and field IDs are too long to be copied without an allocation). While it
    // is held, nothing may add, load or make room for rows of this table (AddNew, AddFromXML,
    // EnsureCapacity, Construct) or replay a field into it.
    const std::string& IDOf(int32_t index) const { return Row(index).ID; }

    // One getter per member the record table marks readable and one setter per member it marks
    // writable, named after the member (SetX for the setter). Every change of a field passes a
    // setter, so the setter is where a value the document could not keep is refused: a text that
    // is no UTF-8 of XML characters, a number that is not finite raises 5 and stores nothing.
#define RW_FIELDS_DATA_ACCESSOR_G(type, name) \
    type name(int32_t index) const { return Row(index).name; }
#define RW_FIELDS_DATA_ACCESSOR_GS(type, name)          \
    RW_FIELDS_DATA_ACCESSOR_G(type, name)               \
    void Set##name(int32_t index, type value) {         \
        FieldRecord& row = Row(index);                  \
        RWRequireKeepable(#name, value);                \
        row.name = std::move(value);                    \
    }
#define RW_FIELDS_DATA_ACCESSOR_N(type, name)
#define RW_FIELDS_DATA_ACCESSOR_X(type, name)
#define RW_FIELDS_DATA_ACCESSOR(access, type, name, property) \
    RW_FIELDS_DATA_ACCESSOR_##access(type, name)
    RW_FIELD_RECORD(RW_FIELDS_DATA_ACCESSOR)
#undef RW_FIELDS_DATA_ACCESSOR
#undef RW_FIELDS_DATA_ACCESSOR_X
#undef RW_FIELDS_DATA_ACCESSOR_N
#undef RW_FIELDS_DATA_ACCESSOR_GS
#undef RW_FIELDS_DATA_ACCESSOR_G

    // The accessors that do more than read or store.
    std::shared_ptr<IDataSourceHandle> DataSource(int32_t index) const { return Row(index).DataSource; }
    // Stores the data source; null stores null, an object that is no data source raises 13.
    void SetDataSource(int32_t index, const UnknownPtr& value);
    int32_t LineOrientation(int32_t index) const { return Row(index).LineOrientation; }
    // 0 lays the line flat (its length moves into Width), 1 stands it up (into Height); any other
    // value is stored without reshaping.
    void SetLineOrientation(int32_t index, int32_t value);
    PictureDispPtr Picture(int32_t index) const { return Row(index).Picture; }
    // Loads the picture ImageSource names, through the document's pictures (a source already
    // loaded is not fetched again). A failed load empties Picture and keeps the old sizes; nothing
    // is reported. Raises 91 once the table has let go of its document.
    void LetPicture(int32_t index);
    // The targets of the field's secondary-data-provider references in the document's registry,
    // comma-separated; not the stored text. Empty without references or after Terminate.
    std::string SecondaryDataProviders(int32_t index) const;
    void SetSecondaryDataProviders(int32_t index, std::string value) {
        Row(index).SecondaryDataProviders = std::move(value);
    }

    // The subsection that holds the collection, through any panels and panel stacks; null (the
    // failure reported) when there is none.
    std::shared_ptr<CRWSubsection> Subsection();
    // The field's node in the definition tree of its subsection; null for a field without a server
    // key, null (reported) on failure.
    std::shared_ptr<IDefinitionNode> GetTemplateNode(int32_t index);
    // The grid/graph's template: the one its template node links to in the document instance
    // when Linked, else the node's own. Null (reported) without a template node.
    std::shared_ptr<IServerObject> Template(int32_t index);
    // The autostyle (server object of type 6) the grid/graph's template formatting selects; null
    // on any failing step, with no report of its own.
    std::shared_ptr<IServerObject> SelectedAutostyleID(int32_t index);
    // Recomputes the four 3-D border colours from BackColor (light grey for panels and panel
    // stacks) and Border3DEffect; an effect other than 1 or 2 gives 0. A failure is reported and
    // leaves the colours as they were.
    void Update3DBorderColors(int32_t index);

    // Creates the container's fields from its definition node, appending one row per field and
    // registering each among the container's children by the z-index its format stores (equal
    // values keep definition order). A null node, or one without fields, loads nothing: status 1,
    // RecordCount untouched. Status 3 with `errorInfo` when a server call or a field fails; the
    // rows and registry entries made before stay, rows counted but not loaded stay zero.
    virtual void LoadSubsectionFields(const std::shared_ptr<IDefinitionNode>& node,
                                      ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes the container's fields, in z-order, to the definition and the document instance.
    // Status 3 with `errorInfo` at the first field that cannot be written; those before stay
    // written.
    virtual void SaveSubsectionFields(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Sets the 3-D border colours in the format of each of the field's threshold sets: from the
    // field's back colour or the set's fill colour, or back to the server defaults when the set
    // has no 3-D style. A field without sets changes nothing: status 1. Status 3 with `errorInfo`
    // on a server failure; the sets before it stay changed.
    void UpdateThresholds(int32_t index, ErrorInfoPtr& errorInfo, RWStatus& status);

    // ---- The row's formatting in a server format object ----
    // Reads the row's formatting from `format`. Mode 0 a field of the definition (a document
    // below version 1 takes the legacy values), 1 the defaults of its kind (size and formatting),
    // 2 an autostyle (formatting only); only mode 0 reads the position. Values are stored as they
    // are: no undo record, no notification. A property that cannot be read, or holds a value of
    // the wrong type, leaves its member as it was. A null format reads nothing: status 1. Status 3
    // with `errorInfo` for a mode outside 0-2 (nothing read) or a run-time failure (what was read
    // before it stays).
    void LoadFromFormat(int32_t index, const std::shared_ptr<IServerObject>& format, int32_t mode,
                        ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads the title bar's formatting; a null format reads the definition's default title format
    // of a grid/graph or panel stack. Legacy values replace what was read as for LoadFromFormat.
    // Status 3 with `errorInfo` on a run-time failure (a null format without a definition).
    void LoadFromFormatTitle(int32_t index, const std::shared_ptr<IServerObject>& format,
                             int32_t mode, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes the row's formatting into `format`: mode 0 a field of the definition (with its
    // position and z-order), 1 the defaults of its kind. A value equal to its default is written
    // as no value; single writes that fail are not noticed. Status 3 with `errorInfo`, nothing
    // written, for a null format or a mode outside 0-1; status 3 on a run-time failure (a widget
    // the catalogue lacks, a gradient that cannot be written), what was written before it stays.
    void SaveToFormat(int32_t index, const std::shared_ptr<IServerObject>& format, int32_t mode,
                      ErrorInfoPtr& errorInfo, RWStatus& status);
    // The row's own height and width from the format's size set, and back, whatever its kind's
    // rows say: for a panel placed as an ordinary field, which the rows of its kind leave without
    // a size. A value never set reads as the size rows' defaults. Nothing for a null format; a
    // failed read or write is passed over like those of the rows.
    void LoadSizeFromFormat(int32_t index, const std::shared_ptr<IServerObject>& format);
    void SaveSizeToFormat(int32_t index, const std::shared_ptr<IServerObject>& format);
    // Gives the row no number format of its own: category -1 and the other number-format
    // members at what a reading of a format without them gives (the project's currency, "General",
    // negative numbers 3, thousands separated), since a save writes none of them for category -1.
    // Raises 9 for a row outside the table, like the accessors.
    void LetNoNumberFormat(int32_t index);
    // Writes the title bar's formatting; a null format writes nothing (status 1). Status 3 with
    // `errorInfo` on a run-time failure.
    void SaveToFormatTitle(int32_t index, const std::shared_ptr<IServerObject>& format,
                           ErrorInfoPtr& errorInfo, RWStatus& status);
    // The whole row, for code that walks its members by table. Raises 9 like the accessors.
    const FieldRecord& Record(int32_t index) const { return Row(index); }
    FieldRecord& Record(int32_t index) { return Row(index); }
    // ---- The field's "eF" element and its threshold sets ----
    // Appends the field's "eF" element: its attributes, "eC", "eS", the kind's own children, the
    // references that point at it and "eTs". Status 3 with `errorInfo` at the first append or
    // nested writer that fails; what was appended before stays in `buffer`.
    void SaveToXML(int32_t index, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the "eF" element of every live field, in registry order. Status 3 with `errorInfo`
    // at the first that fails; what was appended before stays.
    RWStatus SaveLiveFieldsToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo);
    // The same for a caller that has asked the registry for the live fields' keys already
    // (CRWStorage::GetChildKeys of ContainerID, the registry unchanged since).
    RWStatus SaveLiveFieldsToXML(CRWStringConcatenator& buffer, std::span<const std::string_view> keys,
                                 ErrorInfoPtr& errorInfo);
    // Reads an "eF" element into the row AddFromXML made, straight into the row (no undo record,
    // no notification), taking the groups `what` has and `except` has not (-1: everything).
    // Status 3 with `errorInfo` for an element without "eC", without "eS" when an "eS" attribute
    // is due, for a number or Boolean that does not convert, and for a reference without
    // "aRefProp" (or "aRefSrc"); the members read before stay changed.
    void LoadFromXML(int32_t mode, int32_t index, const XMLDOMElement& element, int32_t what,
                     int32_t except, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends "eTs" with one "eT" per threshold set of the field (the row's own list, else the
    // field's sets on the server), each naming the copy it adds to the definition's pool; nothing
    // for a field without sets. Status 3 with `errorInfo` when an append or the pool fails.
    void SerializeThresholds(int32_t index, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                             RWStatus& status);
    // Copies the pool's sets that the field's own "eTs" names into the row's list, made when the
    // row has none; an "eT" that names no set of the pool is passed over. Status 3 with
    // `errorInfo` when the pool or the list fails.
    void DeSerializeThresholds(int32_t index, const XMLDOMElement& element, ErrorInfoPtr& errorInfo,
                               RWStatus& status);
    // The row's list of threshold sets from an "eTs"; null until one was read.
    std::shared_ptr<IThresholdSetList> ThresholdsXML(int32_t index) const;
    // The field's threshold sets on the server: the sets of its node in the field group of its
    // container. Null, reported, when the container has no field group or the group no such field.
    virtual std::shared_ptr<IThresholdSetList> Thresholds(int32_t index);

private:
    class ZOrder;
    struct PendingPictures;
    // Completes one row of a definition load: new ID, z-index, registry entry before the first
    // loaded field of a greater z-index, kind object or formatting, key index.
    void LoadField(int32_t index, const std::shared_ptr<IDefinitionNode>& node,
                   const std::shared_ptr<ISelectorDefinition>& control,
                   const std::shared_ptr<IServerObject>& format, ZOrder& order,
                   ErrorInfoPtr& errorInfo, RWStatus& status);
    // The loading pass over one resolved child of the container node; `index` moves past the
    // rows it fills.
    RWStatus LoadChild(const std::shared_ptr<IDefinitionNode>& child, int32_t& index, ZOrder& order,
                       PendingPictures& pictures, ErrorInfoPtr& errorInfo);
    RWStatus LoadSelectors(const std::shared_ptr<IDefinitionNode>& node, int32_t& index, ZOrder& order,
                           ErrorInfoPtr& errorInfo);
    RWStatus LoadFieldGroup(const std::shared_ptr<IDefinitionNode>& node, int32_t& index, ZOrder& order,
                            PendingPictures& pictures, ErrorInfoPtr& errorInfo);
    RWStatus LoadSection(const std::shared_ptr<IDefinitionNode>& node, int32_t index, ZOrder& order,
                         ErrorInfoPtr& errorInfo);
    RWStatus LoadGridGraph(const std::shared_ptr<IDefinitionNode>& node, int32_t index, ZOrder& order,
                           ErrorInfoPtr& errorInfo);
    RWStatus SaveField(int32_t index, std::shared_ptr<IDefinitionNode>& group, ErrorInfoPtr& errorInfo);
    RWStatus SaveGridGraph(int32_t index, ErrorInfoPtr& errorInfo);
    RWStatus SavePlainField(int32_t index, std::shared_ptr<IDefinitionNode>& group, ErrorInfoPtr& errorInfo);

    struct XMLWalk;
    // The field's threshold sets on the server; throws what the lookups throw.
    std::shared_ptr<IThresholdSetList> ServerThresholds(int32_t index);
    // The same with the field group's list found once per walk, null also for a field with no
    // sets (none is made for it).
    std::shared_ptr<IThresholdSetList> ServerThresholds(int32_t index, XMLWalk& walk);
    // The list of fields of the field group of the field's container; null when the container has
    // no field group; throws what the lookups throw.
    std::shared_ptr<IFieldNodeList> ServerFieldNodes(int32_t index);
    void SerializeThresholds(int32_t index, XMLWalk& walk, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The kind of the live field `id` of this document; 0 for anything else.
    int32_t LiveFieldType(const std::string& id) const;
    // The field's "eF" at `position` among its siblings, gathered in the walk's writer and handed
    // over at its end (and, on a failure, what was gathered before the failure).
    void WriteFieldHandingOver(int32_t index, int32_t position, CRWStorage& storage, XMLWalk& walk,
                               ErrorInfoPtr& errorInfo);
    void WriteField(int32_t index, int32_t position, CRWStorage& storage, XMLWalk& walk, ErrorInfoPtr& errorInfo);
    void WriteStyle(int32_t index, FieldXMLWriter& out);
    void ReadKindChildren(int32_t mode, int32_t index, const XMLDOMElement& element, int32_t what,
                          int32_t except, ErrorInfoPtr& errorInfo);
    void ReadProviders(int32_t index, const XMLDOMElement& element, ErrorInfoPtr& errorInfo);
    void ReadSelectorTargets(int32_t index, const XMLDOMElement& element, ErrorInfoPtr& errorInfo);

private:
    FieldRecord& Row(int32_t index);
    const FieldRecord& Row(int32_t index) const;
    // Raises 9 for an index outside the allocated rows.
    void CheckRow(int32_t index) const;
    // The row if its memory is allocated, otherwise null; null for an index outside the rows.
    const FieldRecord* AllocatedRow(int32_t index) const;
    CRWDocument& Document() const;
    // Takes a new row for `key` (or the row the key already has) and stamps it.
    int32_t TakeRow(const std::string& key, RWFieldType fieldType);
    // Registers the row's key under ContainerID at `position` (0 appends).
    RWStatus Register(int32_t index, RWFieldType fieldType, int32_t position,
                      ErrorInfoPtr& errorInfo);
    const int32_t* FindKey(std::string_view key) const;
    // Files the row under its own ID (letter case ignored), replacing what the key had.
    void IndexKey(int32_t index);
    // Whether `key` is registered as a child of ContainerID; throws what the registry throws.
    bool RegisteredHere(const std::string& key) const;
    // Notes that the key index holds the row's ID (or forgets it, when the ID is rewritten).
    void MarkFiled(int32_t index, bool filed);

    // Sets the allocated rows to `capacity`, keeping the rows there are.
    void Allocate(int32_t capacity);

    // The first kBlockRows rows are allocated as the capacity grows; the rows past them come in
    // blocks of kBlockRows made when a row of the block is first written (a row never written
    // reads as the zero row). So growing a large table moves no row and touches no memory for
    // rows not in use, while a small table costs only its rows.
    static constexpr int32_t kBlockRows = 1024;
    std::vector<FieldRecord> first_;
    std::vector<std::unique_ptr<FieldRecord[]>> blocks_;
    int32_t capacity_ = 0;
    // Keys folded to lower case, kept inline with the index rather than read from the rows: a
    // lookup touches no record row (a row is over a kilobyte).
    KeyMap<int32_t> keyIndex_;
    // One mark per row: set, the key index holds the row's ID. Keys leave the index only all at
    // once (filed_ is cleared with them) and a marked row's ID changes only to the same key in
    // other letter case, so a mark answers FindKey(ID) without the index's cold slot. An unmarked
    // row may still have its ID filed (under another row of the same key), so it asks the index.
    std::vector<bool> filed_;
    int32_t recordCount_ = 0;
    CRWDocument* document_ = nullptr;  // the document owns its registry and so the tables
    std::string containerID_;
    bool terminated_ = false;
    uint32_t keyResets_ = 0;
};

}  // namespace rw
