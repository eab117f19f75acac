#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reportwriting/IUnknown.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// One dataset of a document: a report used as a source of data.
class IDatasetDefinition : public virtual IUnknown {
public:
    virtual std::shared_ptr<IServerObject> Report() const = 0;
    // The metrics the document derives from the report, in order, as template units.
    virtual std::vector<std::shared_ptr<ITemplateUnit>> DerivedMetrics() const = 0;
};

// The datasets of a document definition, one of which may be its default.
class IDatasetCollection : public virtual IUnknown {
public:
    virtual int32_t Count() const = 0;
    // Fails with BadIndex outside 1..Count.
    virtual std::shared_ptr<IDatasetDefinition> Item(int32_t position) const = 0;
    // Null when the collection designates none.
    virtual std::shared_ptr<IDatasetDefinition> Default() const = 0;
};

// The definition as a source of instances and of its own server object.
class IDefinitionSource : public virtual IUnknown {
public:
    virtual std::shared_ptr<IServerObject> ServerObject() = 0;
    // Readies a definition just made through the object source; the library passes 3.
    virtual void Prepare(int32_t mode) = 0;
};

// A document definition: three node trees (1 content, 2 page header, 3 page footer), its datasets
// and its default formats. The same object answers IServerObject and IDefinitionSource.
class IDocumentDefinition : public virtual IUnknown {
public:
    // The node of that key in that tree, found in constant time. Fails with ElementNotFound when
    // the tree has no such key, with InvalidArgument for a tree type outside 1..3.
    virtual std::shared_ptr<IDefinitionNode> FindNode(int32_t treeType, const std::string& key) = 0;
    // The root of a tree; fails with InvalidArgument for a tree type outside 1..3.
    virtual std::shared_ptr<IDefinitionNode> GetTree(int32_t treeType) = 0;
    virtual std::shared_ptr<IDatasetCollection> Datasets() = 0;
    // The default format object of a kind, made on first use and kept.
    virtual std::shared_ptr<IFormatObject> DefaultFormat(int32_t kind) = 0;
};

// How a host hands the definition over, and how a new definition gets its sections.
class IDocumentDefinition2 : public virtual IDocumentDefinition {
public:
    // Puts a new section node of that section type at the root of the tree and answers it. Fails
    // with InvalidArgument for a tree type outside 1..3 or a tree whose root holds nodes.
    virtual std::shared_ptr<IDefinitionNode> CreateTree(int32_t treeType, int32_t sectionType) = 0;
    // Adds a section node of that section type as the parent's last child and answers it. Fails
    // with InvalidArgument when the parent is not a section node of this definition.
    virtual std::shared_ptr<IDefinitionNode> AddSectionNode(const std::shared_ptr<ISectionNodeList>& parent,
                                                            int32_t sectionType) = 0;
};

}  // namespace rw
