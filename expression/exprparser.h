#pragma once

#include "exprlexer.h"
#include "exprnode.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zk::expr {

// Recursive-descent parser over an ExprLexer's tokens, one function per precedence level.
// Every failure is a std::runtime_error ending in " at <line>:<column>".
class ExprParser
{
public:
    static constexpr std::int32_t maxDepth = 64;
    static constexpr std::int32_t maxParenDepth = 64;
    // Left-associative chains and let chains are not counted by the nesting limits; the node cap
    // keeps the tree, the compiler's walk over it and its destruction bounded.
    static constexpr std::size_t maxNodes = 10000;

    explicit ExprParser(ExprLexer &lexer);

    ExprNodePtr parseExpression();

private:
    [[noreturn]] void fail(const std::string &message) const;
    void enterNesting();
    void leaveNesting();
    void adjustParenDepth(std::int32_t delta);
    ExprNodePtr makeNode(NodeKind kind);
    ExprNodePtr makeBinary(BinaryOp op, ExprNodePtr left, ExprNodePtr right);

    ExprNodePtr parseLet();
    ExprNodePtr parseTernary();
    ExprNodePtr parseOr();
    ExprNodePtr parseAnd();
    ExprNodePtr parseEquality();
    ExprNodePtr parseRelational();
    ExprNodePtr parseAdditive();
    ExprNodePtr parseMultiplicative();
    ExprNodePtr parsePower();
    ExprNodePtr parseUnary();
    ExprNodePtr parsePrimary();
    ExprNodePtr parseCall(const std::string &ns, const std::string &name);

    ExprLexer &m_stream;
    std::int32_t m_depth = 0;
    std::int32_t m_parenDepth = 0;
    std::size_t m_nodeCount = 0;
};

} // namespace zk::expr
