#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "reportwriting/server/IServerSession.h"

namespace rw::server {

class CFolder;
class CFormatFactory;
class CObjectSource;
class CProjectServices;
class CServerObject;

// The whole in-memory analytics server: its repository of objects (reports, attributes,
// document definitions, …), the project's property sets and the format factory. Sessions keep
// it alive. CServerBuilder fills it; CServerStore saves it to one XML file and loads it back.
class CServer : public std::enable_shared_from_this<CServer> {
public:
    static std::shared_ptr<CServer> Create();

    std::shared_ptr<IServerSession> NewSession();

    const std::shared_ptr<CObjectSource>& Objects() const { return objects_; }
    const std::shared_ptr<CProjectServices>& Project() const { return project_; }
    const std::shared_ptr<CFormatFactory>& Formats() const { return formats_; }

    // A fresh object ID: 32 hexadecimal digits that no object of this server has had. Fails with
    // InvalidArgument, the counter left as it stood, once the counter has issued its last
    // (kLastIssuedNumber, ServerCommon.h): the change that needed the ID is refused.
    std::string NewObjectID();
    // An object of the class its type calls for (a report, an attribute, a document definition,
    // a format object, a template, a search, or a plain object), not yet in the repository.
    std::shared_ptr<CServerObject> MakeObject(int32_t type, std::string id);

    // The well-known folder of that number, made on first use; null from FindSystemFolder when
    // none was made.
    std::shared_ptr<CFolder> SystemFolder(int32_t folderId);
    std::shared_ptr<CFolder> FindSystemFolder(int32_t folderId) const;
    // The kind of autostyle source the server's sessions report (0 by default).
    int32_t AutostyleKind() const { return autostyleKind_; }
    void SetAutostyleKind(int32_t kind) { autostyleKind_ = kind; }

    uint64_t LastObjectNumber() const { return lastObject_; }
    void SetLastObjectNumber(uint64_t number) { lastObject_ = number; }

private:
    CServer() = default;

    std::shared_ptr<CObjectSource> objects_;
    std::shared_ptr<CProjectServices> project_;
    std::shared_ptr<CFormatFactory> formats_;
    uint64_t lastObject_ = 0;
    std::unordered_map<int32_t, std::shared_ptr<CFolder>> systemFolders_;
    int32_t autostyleKind_ = 0;
};

}  // namespace rw::server
