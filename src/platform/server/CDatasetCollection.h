#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/FlatKeyIndex.h"
#include "platform/server/CDatasetDefinition.h"
#include "platform/server/OrderedChildren.h"
#include "reportwriting/server/IDocumentDefinition.h"

namespace rw::server {

class CDerivedMetric;

// The datasets of a definition in order, one of which may be the default. An entry is found by
// its report's ID through a hash, and its position comes from the ordered list, so adding or
// taking out many datasets in one batch costs no walk over the others per dataset.
class CDatasetCollection : public IDatasetCollection {
public:
    int32_t Count() const override { return static_cast<int32_t>(entries_.Size()); }
    // Fails with BadIndex outside 1..Count.
    std::shared_ptr<IDatasetDefinition> Item(int32_t position) const override;
    // Null when there is no default.
    std::shared_ptr<IDatasetDefinition> Default() const override;

    // Appends an entry; `makeDefault` makes it the default.
    void Add(std::shared_ptr<IServerObject> report, bool makeDefault);
    // Appends the entry (of a report) unless the report has one already: false then, and the
    // entry is left with the caller, as it is when the append fails (out of memory). One search
    // of the index where a lookup and an append make two; `hash` is the entry's ReportHash, taken
    // by the caller when it asked for the slot ahead.
    bool AppendUnlessHeld(std::shared_ptr<CDatasetDefinition>&& entry, std::size_t hash);
    // The 0-based index of the first entry of the report with that ID; nothing when there is none.
    std::optional<std::size_t> IndexOf(std::string_view reportId) const;
    // The hash the index finds an ID by.
    static std::size_t ReportHash(std::string_view reportId) { return ReportIndex::Hash(reportId); }
    // Puts an entry back before a 0-based index (appends past the end); the default keeps
    // pointing at its entry. Out of memory, nothing changes.
    void Insert(std::size_t index, std::shared_ptr<CDatasetDefinition> entry);
    // Takes an entry out; when it was the default there is none any more. Fails with
    // std::out_of_range past the end.
    std::shared_ptr<CDatasetDefinition> RemoveAt(std::size_t index);
    const std::vector<std::shared_ptr<CDatasetDefinition>>& Entries() const { return entries_.Items(); }
    // 1-based position of the default entry, 0 for none.
    int32_t DefaultPosition() const;
    // Fails with BadIndex outside 0..Count.
    void SetDefaultPosition(int32_t position);

private:
    // Puts an entry the index holds already into the list before a 0-based index.
    void Place(std::size_t index, std::shared_ptr<CDatasetDefinition>&& entry);
    void Forget(const CDatasetDefinition& entry);

    OrderedChildren<CDatasetDefinition> entries_;
    // The entries of one report: nearly always one, so the first costs no allocation. The index
    // keys each report by the first entry's own ReportID().
    struct ReportEntries {
        const CDatasetDefinition* first = nullptr;
        std::vector<const CDatasetDefinition*> more;
    };
    using ReportIndex = FlatKeyIndex<ReportEntries>;
    ReportIndex byReport_;
    std::shared_ptr<CDatasetDefinition> default_;
};

}  // namespace rw::server
