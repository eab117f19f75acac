#include "fields/gridgraph/CRWSDP.h"

#include "core/modRWErrorTrap.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWSDP";
}  // namespace

void CRWSDP::Construct1(const std::string& referringID, const std::string& targetNodeKey,
                        ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "Construct1", errorInfo, [&] {
        referringID_ = referringID;
        targetNodeKey_ = targetNodeKey;
        targetID_.clear();
        return RWStatus::Done;
    });
}

void CRWSDP::Construct2(const std::string& referringID, const std::string& targetID,
                        ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "Construct2", errorInfo, [&] {
        referringID_ = referringID;
        targetNodeKey_.clear();
        targetID_ = targetID;
        return RWStatus::Done;
    });
}

std::string CRWSDP::ClusterID() const { return referringID_ + "," + std::to_string(kProperty); }

void CRWSDP::FinalizeLoad(const std::string& targetObjectID) {
    if (targetID_.empty()) targetID_ = targetObjectID;
}

}  // namespace rw
