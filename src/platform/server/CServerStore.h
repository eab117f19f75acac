#pragma once

#include <memory>
#include <string>

#include <pugixml.hpp>

namespace rw::server {

class CServer;

// Saves the whole state of an in-memory server (objects, their property sets, the project's
// sets, definitions with their trees, fields, formats, datasets, units and sorts, attribute forms
// and working sets) as one XML document, and loads it back. Saving what was loaded gives the same
// text. Values keep their types; texts keep every byte but the NUL, which XML has no way to write
// (control characters are written as references).
class CServerStore {
public:
    // Fails with InvalidArgument for a value that cannot be stored (an object or an array in a
    // property, a node content that is not a server object, a text that holds a NUL).
    static std::string SaveToText(const CServer& server);
    // A new server; fails with InvalidArgument when the text is not a server file, or is one it
    // could not save back whole (anything a save of the server it makes would not give back, in its
    // place: CStoreXMLComparer; a repeated or missing id or key, a tree that is repeated or holds no
    // single root, a dataset or unit without its object, a default dataset outside the datasets, a
    // typed value, number or Boolean not in the form the writer gives it, an attribute given twice,
    // a key or id past the last the server issues or in lower case, elements nested deeper than
    // CServerStoreCheck::kMaxDepth) or whose objects would own themselves.
    static std::shared_ptr<CServer> LoadFromText(const std::string& text);
    // Fails with InvalidArgument, naming the path, the system's reason and what to do, when the
    // file cannot be written, leaving a file it was to replace as it was: a folder that may not be
    // written to and a file this process may not write are refused before anything is written
    // (StoreFile.h).
    static void Save(const CServer& server, const std::string& path);
    // Fails with InvalidArgument when the file cannot be read (the path, the system's reason and
    // what to do named: a folder, no such file or folder, permission denied) or is not a server
    // file (what is wrong, then that the file is damaged or is no server file, and that another
    // be named: a file is never advised deleted).
    static std::shared_ptr<CServer> Load(const std::string& path);

private:
    // The server a parsed file describes; fails with InvalidArgument, naming the element and what
    // is wrong, for a file that did not parse or that it could not save back.
    static std::shared_ptr<CServer> Build(const pugi::xml_document& document, const pugi::xml_parse_result& parsed);
};

}  // namespace rw::server
