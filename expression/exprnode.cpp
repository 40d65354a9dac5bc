/*
 * Creates tree nodes and dismantles them iteratively, moving children onto a heap-held list before
 * their parent is destroyed.
 */
#include "exprnode.h"

namespace zk::expr {

ExprNodePtr ExprNode::create(NodeKind kind)
{
    auto node = std::make_unique<ExprNode>();
    node->kind = kind;
    return node;
}

namespace {

// Moved-out pointers become null, so the member destructors that run later find nothing to free.
// Null children are skipped, which lets the destructor dereference each pending entry unchecked.
void detachChildren(ExprNode &node, std::vector<ExprNodePtr> &pending)
{
    for (ExprNodePtr &arg : node.args) {
        if (arg)
            pending.push_back(std::move(arg));
    }
    node.args.clear();
    for (ExprNodePtr *child :
         { &node.operand, &node.left, &node.right, &node.condition, &node.thenBranch,
           &node.elseBranch, &node.letValue, &node.letBody }) {
        if (*child)
            pending.push_back(std::move(*child));
    }
}

} // namespace

ExprNode::~ExprNode()
{
    std::vector<ExprNodePtr> pending;
    detachChildren(*this, pending);
    while (!pending.empty()) {
        ExprNodePtr node = std::move(pending.back());
        pending.pop_back();
        detachChildren(*node, pending);
        // node now has no children: its destructor does not recurse further.
    }
}

} // namespace zk::expr
