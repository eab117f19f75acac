#pragma once

#include <memory>
#include <string>

#include "platform/server/CExpressionTree.h"
#include "platform/server/CServerObject.h"
#include "reportwriting/server/IFilterExpression.h"

namespace rw::server {

// A filter (type 1) embedded in what holds it, as the format factory makes it: an expression,
// empty at first.
class CFilterExpression : public CServerObject, public IFilterExpression {
public:
    CFilterExpression(std::weak_ptr<CServer> server, std::string id);

    // Fails with ObjectNotFound once the object was deleted.
    std::shared_ptr<IExpressionTree> Expression() override;
    // A filter of its own, under a new ID, with the same expression: what a template keeps, so
    // that later edits of the filter it was given do not reach it.
    std::shared_ptr<CFilterExpression> Copy() const;
    const CExpressionTree& Tree() const { return *expression_; }

private:
    std::shared_ptr<CExpressionTree> expression_ = std::make_shared<CExpressionTree>();
};

}  // namespace rw::server
