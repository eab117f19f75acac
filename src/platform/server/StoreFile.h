#pragma once

#include <string>
#include <string_view>

// The bytes of a server's store file, read and written whole. A failure raises InvalidArgument
// naming the path, the system's reason in words a user knows ("permission denied", "no such
// folder", "is a folder") and, where there is one, what to do ("check the file's permissions"),
// and reads nothing or leaves no claim that the file was written.
namespace rw::server {

// The file's bytes, read to its end: its size is never taken on trust, so a file that grows or
// shrinks meanwhile is read as it is. A folder, or anything else that is not a plain file (a
// device, a pipe), is refused before a byte is read.
std::string ReadStoreFile(const std::string& path);

// Writes `text` as the file's whole content, in place of what it held (a folder is refused by
// the system, "is a folder"). A plain file that is there is replaced by one written beside it,
// so a failed write leaves it as it was; where nothing can be written beside it (a folder the
// user may not write to), it is written in place.
void WriteStoreFile(const std::string& path, std::string_view text);

}  // namespace rw::server
