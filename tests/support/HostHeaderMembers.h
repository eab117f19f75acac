#pragma once

#include <set>
#include <string>

namespace rw::test {

// Every member the public headers declare for the host's interfaces, read from the source tree as
// it is now: each "IZEP…" class of include/reportwriting/IZEP*.h, its virtual members named
// "Interface::Member", those its member macros make (a getter and its Set…) included. So a table
// of members is held against what a header declares, not against what its author remembered.
std::set<std::string> HostHeaderMembers(const std::string& includeDirectory);

}  // namespace rw::test
