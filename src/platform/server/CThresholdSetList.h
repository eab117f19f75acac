#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/server/CFormatObject.h"
#include "reportwriting/server/IThresholds.h"

namespace rw::server {

// A threshold set: its formatting, held in an embedded format object, and its place in its list.
class CThresholdSet : public IThresholdSet {
public:
    explicit CThresholdSet(int32_t index);

    std::shared_ptr<IFormatObject> Format() override { return format_; }
    void CopyFrom(const std::shared_ptr<IThresholdSet>& source) override;
    int32_t Index() const override { return index_; }
    bool IsEnabled() const override { return enabled_; }

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    const std::shared_ptr<CFormatObject>& OwnFormat() const { return format_; }

private:
    int32_t index_;
    bool enabled_ = true;
    std::shared_ptr<CFormatObject> format_;
};

// The threshold sets of a field, or the pool of a definition.
class CThresholdSetList : public IThresholdSetList {
public:
    int32_t Count() const override { return static_cast<int32_t>(sets_.size()); }
    std::shared_ptr<IThresholdSet> Item(int32_t position) const override;
    std::shared_ptr<IThresholdSet> Add(int32_t reserved) override;

private:
    std::vector<std::shared_ptr<CThresholdSet>> sets_;
};

// The list a field node or a tree root keeps, made on first use.
class CThresholdSetSlot {
public:
    std::shared_ptr<IThresholdSetList> Get();
    // The list when it was made and holds a set; null otherwise.
    std::shared_ptr<IThresholdSetList> IfAny() const { return list_ && list_->Count() > 0 ? list_ : nullptr; }
    void Set(const std::shared_ptr<IThresholdSetList>& list);

private:
    std::shared_ptr<CThresholdSetList> list_;
};

// An entry of a template that carries threshold sets (one of its metrics, as the server sees it).
class CThresholdEntry : public IThresholdSetOwner {
public:
    std::shared_ptr<IThresholdSetList> ThresholdSets() override { return thresholds_.Get(); }
    void SetThresholdSets(const std::shared_ptr<IThresholdSetList>& list) override { thresholds_.Set(list); }

private:
    CThresholdSetSlot thresholds_;
};

}  // namespace rw::server
