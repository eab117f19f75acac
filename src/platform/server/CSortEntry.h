/*
 * Keeps the settings of one sort entry as plain values and shared pointers, read and replaced
 * through the three interfaces it implements. CSortList makes an entry from its sort type alone;
 * the rest is filled in afterwards, in any order, since no setter looks at another member.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/server/IDefinitionNode.h"

namespace rw::server {

// One entry of a sort list.
class CSortEntry : public ISortSource, public ISortEntry, public ISortEntry2 {
public:
    explicit CSortEntry(int32_t sortType) : sortType_(sortType) {}

    int32_t SortType() const override { return sortType_; }
    // Leaves the other members as they are: an entry given a metric and then another type still
    // answers that metric.
    void SetSortType(int32_t sortType) override { sortType_ = sortType; }
    bool Direction() const override { return ascending_; }
    void SetDirection(bool ascending) override { ascending_ = ascending; }
    std::shared_ptr<IServerObject> Attribute() const override { return attribute_; }
    // Shares the object rather than copying it, so later changes to it show here too; null is
    // stored as given.
    void SetAttribute(const std::shared_ptr<IServerObject>& attribute) override { attribute_ = attribute; }
    std::shared_ptr<ISortCriterion> Form() const override { return form_; }
    void SetForm(const std::shared_ptr<ISortCriterion>& form) override { form_ = form; }
    std::shared_ptr<IServerObject> Metric() const override { return metric_; }
    void SetMetric(const std::shared_ptr<IServerObject>& metric) override { metric_ = metric; }
    std::shared_ptr<IServerObject> Consolidation() const override { return consolidation_; }
    void SetConsolidation(const std::shared_ptr<IServerObject>& consolidation) override {
        consolidation_ = consolidation;
    }
    std::shared_ptr<IServerObject> CustomGroup() const override { return customGroup_; }
    void SetCustomGroup(const std::shared_ptr<IServerObject>& customGroup) override {
        customGroup_ = customGroup;
    }
    int32_t CriterionNumber() const override { return criterionNumber_; }
    void SetCriterionNumber(int32_t number) override { criterionNumber_ = number; }
    int32_t ParentPosition() const override { return parentPosition_; }
    void SetParentPosition(int32_t position) override { parentPosition_ = position; }

private:
    int32_t sortType_;
    bool ascending_ = true;
    // These five pointers start null, and setting one does not clear another, so a reader may meet
    // none or several.
    std::shared_ptr<IServerObject> attribute_;
    std::shared_ptr<ISortCriterion> form_;
    std::shared_ptr<IServerObject> metric_;
    std::shared_ptr<IServerObject> consolidation_;
    std::shared_ptr<IServerObject> customGroup_;
    int32_t criterionNumber_ = 0;
    // Starts at 1, unlike criterionNumber_; neither setter checks a range.
    int32_t parentPosition_ = 1;
};

}  // namespace rw::server
