#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/server/CDatasetDefinition.h"
#include "reportwriting/server/IDocumentDefinition.h"

namespace rw::server {

class CDerivedMetric;

// The datasets of a definition in order, one of which may be the default.
class CDatasetCollection : public IDatasetCollection {
public:
    int32_t Count() const override { return static_cast<int32_t>(entries_.size()); }
    std::shared_ptr<IDatasetDefinition> Item(int32_t position) const override;
    std::shared_ptr<IDatasetDefinition> Default() const override;

    // Appends an entry; `makeDefault` makes it the default.
    void Add(std::shared_ptr<IServerObject> report, bool makeDefault);
    // The 0-based index of the entry of the report with that ID; nothing when there is none.
    // A document has a handful of datasets, so a walk is all it takes.
    std::optional<std::size_t> IndexOf(const std::string& reportId) const;
    // Puts an entry back before a 0-based index; the default keeps pointing at its entry.
    void Insert(std::size_t index, std::shared_ptr<CDatasetDefinition> entry);
    // Takes an entry out; when it was the default there is none any more.
    std::shared_ptr<CDatasetDefinition> RemoveAt(std::size_t index);
    const std::vector<std::shared_ptr<CDatasetDefinition>>& Entries() const { return entries_; }
    // 1-based position of the default entry, 0 for none.
    int32_t DefaultPosition() const { return defaultPosition_; }
    // Fails with BadIndex outside 0..Count.
    void SetDefaultPosition(int32_t position);

private:
    std::vector<std::shared_ptr<CDatasetDefinition>> entries_;
    int32_t defaultPosition_ = 0;
};

}  // namespace rw::server
