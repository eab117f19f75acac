#pragma once

#include <memory>
#include <string>
#include <vector>

#include "layout/BandsFixture.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupUnit.h"
#include "layout/CRWGroupUnits.h"
#include "platform/server/CDefinitionNode.h"

// The bands fixture with the test layout's group chain anchor registered, and real group levels
// and bodies read from nodes of the server definition.
namespace rw::test {

class Levels : public Bands {
protected:
    Levels() { Register(layout->groups, layout->ID()); }

    // A chain of levels below the anchor, outermost first, each read from a new group-by node
    // (inside the previous one) grouping by `units` and holding the page-by style of `styles`.
    std::vector<std::shared_ptr<CRWGroup>> Chain(const std::vector<int32_t>& styles,
                                                 const std::vector<std::shared_ptr<IServerObject>>& units = {}) {
        std::vector<std::shared_ptr<CRWGroup>> chain;
        std::string parentId = layout->groups->ID();
        server::CNodeBuilder node = banded.content;
        for (int32_t style : styles) {
            node = node.GroupBy(units.empty() ? std::vector<std::shared_ptr<IServerObject>>{builder.AddAttribute("A")}
                                              : units);
            node.Node()->SetPageByStyle(style);
            nodes.push_back(node.Node());
            chain.push_back(NewLevel(parentId, node.Node()));
            parentId = chain.back()->ID();
        }
        Forget();
        return chain;
    }
    std::shared_ptr<CRWGroup> NewLevel(const std::string& parentId, const std::shared_ptr<IDefinitionNode>& node) {
        auto level = std::make_shared<CRWGroup>();
        level->Construct(*document, std::string(), errorInfo, status);
        Register(level, parentId);
        if (node) {
            RecordingPaused quiet(*document->UndoStack());
            level->Load(node, errorInfo, status);
            EXPECT_EQ(status, RWStatus::Done);
        }
        return level;
    }
    // A body read from the definition's body node, under `parentId`.
    std::shared_ptr<CRWBody> NewBody(const std::string& parentId) {
        auto made = std::make_shared<CRWBody>();
        made->Construct(*document, std::string(), errorInfo, status);
        Register(made, parentId);
        made->Load(banded.body.Node(), errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        Forget();
        return made;
    }
    // The logged group-property records as (level ID, property id), in order.
    std::vector<std::pair<std::string, int32_t>> Records() const {
        std::vector<std::pair<std::string, int32_t>> records;
        for (const auto& command : services->manager->pushed)
            records.emplace_back(command->Params()->Item("PARAM_GROUPID").ToString(),
                                 command->Params()->Item("PARAM_PROPERTY").ToLong());
        return records;
    }
    template <class Writer>
    std::string LevelXml(Writer& level, int32_t sectionsFlag) {
        CRWStringConcatenator buffer;
        buffer.Initialize(1000, errorInfo, status);
        level.SaveToXML(sectionsFlag, buffer, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return buffer.GetString();
    }

    std::vector<std::shared_ptr<server::CDefinitionNode>> nodes;  // of the chain, outermost first
};

}  // namespace rw::test
