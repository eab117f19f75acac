/*
 * Ties an expression tree to an embedded server object of the filter type, and duplicates the two
 * together under a new ID.
 */
#include "platform/server/CFilterExpression.h"

#include "platform/server/CServer.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

CFilterExpression::CFilterExpression(std::weak_ptr<CServer> server, std::string id)
    : CServerObject(std::move(server), std::move(id), kTypeFilter) {
    SetExtendedFlags(kEmbedded);
}

std::shared_ptr<IExpressionTree> CFilterExpression::Expression() {
    CheckAlive();
    return expression_;
}

std::shared_ptr<CFilterExpression> CFilterExpression::Copy() const {
    const auto server = Server();
    auto copy = std::make_shared<CFilterExpression>(server, server->NewObjectID());
    // The tree is copied, not shared: with a shared one, a later SetText on either filter would
    // change both.
    copy->expression_ = expression_->Copy();
    return copy;
}

}  // namespace rw::server
