#pragma once

#include "builtincatalogue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zk::expr {

enum class NodeKind : std::int32_t {
    Number = 0,
    Bool = 1,
    Identifier = 2,
    Call = 3,
    Unary = 4,
    Binary = 5,
    Ternary = 6,
    Let = 7,
};

enum class UnaryOp : std::int32_t {
    Negate = 0,
    Not = 1,
};

enum class BinaryOp : std::int32_t {
    Add = 0,
    Sub = 1,
    Mul = 2,
    Div = 3,
    Mod = 4,
    Pow = 5,
    Eq = 6,
    Ne = 7,
    Lt = 8,
    Le = 9,
    Gt = 10,
    Ge = 11,
    And = 12,
    Or = 13,
};

struct ExprNode;
using ExprNodePtr = std::unique_ptr<ExprNode>;

// One node of the syntax tree: a single record with the fields of every kind.
struct ExprNode
{
    // One past the catalogue's last id: a Call node without a resolved builtin.
    static constexpr std::uint16_t noBuiltin = builtinCount;

    NodeKind kind = NodeKind::Number;
    double value = 0.0;
    bool boolValue = false;
    std::string name;
    std::uint16_t builtinId = noBuiltin;
    std::vector<ExprNodePtr> args;
    UnaryOp unaryOp = UnaryOp::Negate;
    ExprNodePtr operand;
    BinaryOp binaryOp = BinaryOp::Add;
    ExprNodePtr left;
    ExprNodePtr right;
    ExprNodePtr condition;
    ExprNodePtr thenBranch;
    ExprNodePtr elseBranch;
    std::string letName;
    ExprNodePtr letValue;
    ExprNodePtr letBody;

    static ExprNodePtr create(NodeKind kind = NodeKind::Number);

    ExprNode() = default;
    ExprNode(const ExprNode &) = delete;
    ExprNode &operator=(const ExprNode &) = delete;
    // Frees the subtree with an explicit work list, so a deep chain cannot exhaust the stack.
    ~ExprNode();
};

} // namespace zk::expr
