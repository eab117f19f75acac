#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/server/CElementSource.h"
#include "platform/server/CServerObject.h"

namespace rw::server {

// A report (type 3), used by documents as a dataset. Its working set lists, per attribute, the
// forms the report uses, and the objects the report shows, each under an alias; its template is
// made from those objects.
class CReport : public CServerObject, public IDataSourceHandle, public IDataSourceDisplay {
public:
    CReport(std::weak_ptr<CServer> server, std::string id);

    // The working-set forms of the attribute of that ID, made empty on first use.
    std::shared_ptr<CElementSource> WorkingSetForms(const std::string& attributeId);
    // Null when the working set uses no form of that attribute.
    std::shared_ptr<CElementSource> FindWorkingSetForms(const std::string& attributeId) const;
    // Attribute IDs in the order their forms were first listed.
    const std::vector<std::string>& WorkingSetAttributes() const { return attributes_; }

    // Adds an object to the working set; an object already there keeps its first alias.
    void AddWorkingSetObject(std::shared_ptr<IServerObject> object, std::string alias);
    const std::vector<std::shared_ptr<IServerObject>>& WorkingSetObjects() const { return objects_; }
    // The 0-based position of the working-set object of that ID (exact); nothing when there is
    // none.
    std::optional<std::size_t> FindObject(const std::string& objectId) const;
    // The alias of the working-set object at a 0-based position.
    const std::string& AliasAt(std::size_t position) const { return aliases_[position]; }
    std::shared_ptr<IReportTemplate> Template() override;
    // The template leaves a working-set object out; the working set keeps a metric out of lists of
    // units by its metric flag.
    void LeaveOffTemplate(const std::string& objectId) { offTemplate_.insert(objectId); }
    void SetMetricFlag(const std::string& objectId) { flagged_.insert(objectId); }
    bool MetricFlag(const std::string& objectId) const { return flagged_.count(objectId) != 0; }
    // The report as it stands in its server's repository.
    std::shared_ptr<IServerObject> ServerObject() override;
    int32_t ViewMode() override;
    void SetViewMode(int32_t mode) { viewMode_ = mode; }
    int32_t StoredViewMode() const { return viewMode_; }
    // The data source's display type is the code of its view.
    int32_t DisplayType() override { return viewMode_; }

private:
    int32_t viewMode_ = 1;
    std::vector<std::string> attributes_;
    std::unordered_map<std::string, std::shared_ptr<CElementSource>> workingSet_;
    std::vector<std::shared_ptr<IServerObject>> objects_;
    std::vector<std::string> aliases_;  // beside objects_
    std::unordered_map<std::string, std::size_t> positions_;  // by object ID
    std::unordered_set<std::string> offTemplate_;
    std::unordered_set<std::string> flagged_;
};

}  // namespace rw::server
