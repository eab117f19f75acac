#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "reportwriting/server/IDocumentDefinition.h"

namespace rw::server {

// One dataset entry: the report it stands for.
class CDatasetDefinition : public IDatasetDefinition {
public:
    explicit CDatasetDefinition(std::shared_ptr<IServerObject> report) : report_(std::move(report)) {}
    std::shared_ptr<IServerObject> Report() const override { return report_; }

private:
    std::shared_ptr<IServerObject> report_;
};

// The datasets of a definition in order, one of which may be the default.
class CDatasetCollection : public IDatasetCollection {
public:
    int32_t Count() const override { return static_cast<int32_t>(entries_.size()); }
    std::shared_ptr<IDatasetDefinition> Item(int32_t position) const override;
    std::shared_ptr<IDatasetDefinition> Default() const override;

    // Appends an entry; `makeDefault` makes it the default.
    void Add(std::shared_ptr<IServerObject> report, bool makeDefault);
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
