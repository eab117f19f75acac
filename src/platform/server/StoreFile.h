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

// Writes `text` as the file's whole content. The file is never written in place: a new file is
// written beside it, in its folder ("NAME.XXXXXX", six random letters or digits after the file's
// name, which is cut short at a whole UTF-8 character where the folder's limit on a name wants
// it), flushed to the disk and renamed over it, so a save that fails part way (a full disk)
// leaves the file that was there whole and, when the failure comes back, nothing beside it; a
// process that dies in the write leaves the new file there, which nothing here removes. Through a
// symbolic link the file is the one the links lead to: the new file is written in its folder,
// under its name, not beside the link. A file that is there keeps its permissions (and its owner,
// where the system lets this process give it back) and any link to it. Refused, nothing written:
// a folder that may not be written to (named in the error), a file this process may not write (a
// rename would replace it all the same), a folder or anything else that is not a plain file at
// `path`.
void WriteStoreFile(const std::string& path, std::string_view text);

}  // namespace rw::server
