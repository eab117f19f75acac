#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw::test {

// What a member hands back through its arguments, and the number a member that answers one
// (an undo command's replay) answered.
struct MemberOut {
    ErrorInfoPtr info;
    RWStatus status = RWStatus::Failed;
    Variant value, value2;
    bool flag = false, flag2 = false;
    int32_t number = 0;
    std::string text, text2, text3;
    std::vector<Variant> values;
    int32_t answered = 0;
};

// One member of a host interface, "Interface::Member", called on an object of that interface
// with arguments of its types: nothing in particular, since the door comes before them.
struct HostMember {
    std::string name;
    std::string interface;
    std::function<void(IUnknown& object, MemberOut& out)> call;
};

// Every member of every host interface (include/reportwriting/IZEP*.h), one row each. A member
// added to a header without a row here fails OneDoor.EveryMemberOfEveryHostHeaderIsWalked.
const std::vector<HostMember>& HostMembers();

}  // namespace rw::test
