#pragma once

#include <string>

namespace rw {

class CRWDocument;

// A container has just made its field-group node `key` on the server and keeps the key: should the
// batch take that change back (the step or the host call that made it failing), the container
// forgets the key again, and makes a group anew when it next needs one. Raises nothing.
void RWForgetFieldGroupOnTakeBack(CRWDocument& document, const std::string& containerID, const std::string& key);

}  // namespace rw
