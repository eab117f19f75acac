#pragma once

#include <memory>
#include <string>

#include "reportwriting/server/IGroupByInformation.h"

namespace rw::server {

class CGroupByInformation;

// One value of a group-by level of a live document.
class CElement : public IElement {
public:
    CElement(std::shared_ptr<const CGroupByInformation> level, std::string key)
        : level_(std::move(level)), key_(std::move(key)) {}

    std::string Key() const override { return key_; }
    std::shared_ptr<IGroupByInformation> GroupByInformation(const UnknownPtr& elementSource) const override;

private:
    std::shared_ptr<const CGroupByInformation> level_;
    std::string key_;
};

}  // namespace rw::server
