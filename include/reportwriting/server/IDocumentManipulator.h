#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// Collects changes to a document instance and applies them together. Nothing a manipulator is
// told reaches the definition before Commit; Commit applies everything in order or, when one
// change fails, nothing. Each member checks its arguments when it is called and fails at once
// (ElementNotFound for a key the tree does not hold, InvalidArgument for other bad arguments).
class IDocumentManipulator : public virtual IUnknown {
public:
    // Applies the held changes; on failure the definition is as before and the changes stay held.
    virtual void Commit() = 0;
    // Drops the held changes.
    virtual void Cancel() = 0;
    // A new node under the parent: position 0 appends, p >= 1 makes it the p-th child (appended
    // when p is past the end). Answers the new node's key. `content` is the template of a
    // template node.
    virtual std::string AddNode(int32_t treeType, int32_t nodeType, int32_t subtype,
                                const std::string& parentKey, int32_t position, int32_t reserved,
                                const UnknownPtr& content) = 0;
    // Removes the node with everything below it; a root cannot be removed.
    virtual void RemoveNode(int32_t treeType, const std::string& key) = 0;
    // Moves a node under another parent of the same tree (or among its siblings); positions as
    // for AddNode, counted after the node has left its old place.
    virtual void MoveNode(int32_t treeType, const std::string& key, const std::string& parentKey,
                          int32_t position) = 0;
    virtual void EditField(int32_t treeType, const std::string& fieldGroupKey,
                           const std::string& fieldKey, int32_t controlType, const Variant& value,
                           const std::string& name) = 0;
    virtual void FormatField(int32_t treeType, const std::string& fieldGroupKey,
                             const std::string& fieldKey,
                             const std::shared_ptr<IServerObject>& format) = 0;
    virtual void FormatNode(int32_t treeType, const std::string& key,
                            const std::shared_ptr<IServerObject>& format) = 0;
    virtual void RemoveField(int32_t treeType, const std::string& fieldGroupKey,
                             const std::string& fieldKey) = 0;
};

class IDocumentManipulator2 : public virtual IDocumentManipulator {
public:
    // A new field at the end of a field group; answers its key. The value is the field's
    // content (the text of a text field).
    virtual std::string AddField(int32_t treeType, const std::string& fieldGroupKey,
                                 int32_t controlType, const Variant& value, int32_t reserved1,
                                 int32_t reserved2, int32_t reserved3) = 0;
};

class IDocumentManipulator3 : public virtual IDocumentManipulator2 {};

class IDocumentManipulator4 : public virtual IDocumentManipulator3 {};

class IManipulableInstance;

// Hands out manipulators bound to a document instance.
class IManipulatorFactory : public virtual IUnknown {
public:
    // Fails with NoInterface for an instance that is not the server's own.
    virtual std::shared_ptr<IDocumentManipulator4> CreateManipulator(
        const std::shared_ptr<IManipulableInstance>& instance, int32_t mode,
        const std::shared_ptr<IFolder>& folder) = 0;
};

}  // namespace rw
