#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {

namespace server {
class CServer;
}

// The library's own analytics server, held in memory and kept in a store file: the server of a
// host that has none of its own. A document is loaded from one of its definitions through a
// session of it (IZEPRWDocument::Load), saved back into the definition (IZEPRWDocument::Save),
// and kept when the server is saved. Every member raises a ComError when it fails, naming the
// file and what to do about it where a file is the cause (the number is then InvalidArgument,
// server/ServerConstants.h). A host makes documents on it, not the reports and attributes they
// group and sort by: those come from a store file that holds them.
class EmbeddedServer {
public:
    // A server that holds nothing yet.
    static std::shared_ptr<EmbeddedServer> Create();
    // The server kept in the store file at `path`, as Save wrote it. The file opens whole or not at
    // all: only if every element, attribute and value it holds is one a Save of the server it
    // makes would write back, in its place (whitespace, escapes and the order of an element's
    // attributes aside; a Save may add what the file leaves at its default). Any other file (an
    // element, attribute or text the server does not keep, a value it would write otherwise, a
    // child given twice that the server keeps once, a key or id not in the form the server issues,
    // elements nested deeper than it reads: docs/in-memory-server.md) is refused as damaged, with
    // one message naming the element by its path or key, the attribute and the value, and the file
    // is left as it was.
    static std::shared_ptr<EmbeddedServer> Open(const std::string& path);

    // A new session, which a document's Load takes with one of the server's definitions.
    std::shared_ptr<IServerSession> NewSession() const;
    // A new definition of an empty document named `name`: a page header, a page footer and a
    // content of report header, detail header, detail, detail footer and report footer, each with
    // one strip, and the library's default formats for new fields. Raises InvalidArgument, and
    // leaves no definition behind, when the server has no object id left for it ("No object id
    // is left: …", docs/in-memory-server.md; the ids it took are not issued again).
    std::shared_ptr<IDocumentDefinition2> NewDocumentDefinition(const std::string& name);
    // The server's document definitions, in the order they were made (or stored). Empty for a
    // server that holds none, a store file's too (such a file opens without a word): check before
    // taking the first.
    std::vector<std::shared_ptr<IDocumentDefinition2>> DocumentDefinitions() const;
    // Writes the whole server to the store file at `path`, replacing what it held. The file is
    // never written in place: a new one is written beside it, named as the file with a dot and six
    // random letters or digits ("server.xml.k3Fq9Z"; a name too long for its folder is cut short
    // before the dot), and renamed over it, so a save that fails leaves the file as it was. Where
    // `path` is a symbolic link, the file is the one its links lead to: the new file is written in
    // that file's folder, under that file's name, and the link is kept. A failure the save hears
    // (a full disk) raises and removes the new file; a process that dies in the save (killed, or
    // the default SIGXFSZ of a file-size limit) leaves the new file, whole or in part, beside the
    // old one (through a link, beside the file it leads to), and no later save removes it: the
    // library cannot tell it from a user's file, so a host that knows its saves died may delete it.
    // Refused before anything is written: a folder the process may not write to (the error names
    // it) and a file it may not write.
    void Save(const std::string& path) const;

private:
    explicit EmbeddedServer(std::shared_ptr<server::CServer> server);

    std::shared_ptr<server::CServer> server_;
};

}  // namespace rw
