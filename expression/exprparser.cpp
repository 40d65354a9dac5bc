/*
 * Builds the syntax tree by recursive descent: each level parses its operands with the next
 * tighter one, from parseLet down to parsePrimary, which returns to parseExpression for
 * parentheses and, through parseCall, for arguments. The levels share the lexer's cursor, the
 * nesting counters and the node count. Parsing stops at the first token that cannot continue the
 * expression and does not test for End, so a caller that wants the whole text consumed has to
 * check that. A failure throws and leaves the counters as they were, so the parser is not reusable
 * afterwards.
 */
#include "exprparser.h"

#include "builtincatalogue.h"

#include <stdexcept>

namespace zk::expr {

ExprParser::ExprParser(ExprLexer &lexer)
    : m_stream(lexer)
{
}

// The position is that of the current token, so a check made after advance() reports the token
// that follows.
void ExprParser::fail(const std::string &message) const
{
    const Token &token = m_stream.current();
    throw std::runtime_error(message + " at " + formatPosition(token.line, token.column));
}

// Depth 64 is still accepted and 65 fails. Each call needs a matching leaveNesting() on the normal
// return path, or sibling subexpressions would add up as if nested.
void ExprParser::enterNesting()
{
    ++m_depth;
    if (m_depth > maxDepth)
        fail("expression too deeply nested");
}

void ExprParser::leaveNesting()
{
    --m_depth;
}

// Counts grouping parentheses only; those of a function call do not pass through here.
void ExprParser::adjustParenDepth(std::int32_t delta)
{
    m_parenDepth += delta;
    if (m_parenDepth > maxParenDepth)
        fail("too many nested parentheses");
}

// The count runs over the parser's whole life: node 10000 is created, the next one fails.
ExprNodePtr ExprParser::makeNode(NodeKind kind)
{
    if (++m_nodeCount > maxNodes)
        fail("expression too complex");
    return ExprNode::create(kind);
}

ExprNodePtr ExprParser::makeBinary(BinaryOp op, ExprNodePtr left, ExprNodePtr right)
{
    ExprNodePtr node = makeNode(NodeKind::Binary);
    node->binaryOp = op;
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
}

// Restarts at the loosest precedence for the whole text, a parenthesised group, a then-branch or
// an argument, at the cost of one nesting level.
ExprNodePtr ExprParser::parseExpression()
{
    enterNesting();
    ExprNodePtr result = parseLet();
    leaveNesting();
    return result;
}

ExprNodePtr ExprParser::parseLet()
{
    if (m_stream.current().kind != TokenKind::Let)
        return parseTernary();

    m_stream.advance();
    if (m_stream.current().kind != TokenKind::Identifier)
        fail("expected variable name after 'let'");
    std::string name = m_stream.current().text;
    m_stream.advance();
    if (!m_stream.accept(TokenKind::Assign))
        fail("expected '=' in let expression");
    // The initializer starts below let, so a let inside it needs parentheses.
    ExprNodePtr value = parseTernary();
    if (!m_stream.accept(TokenKind::Semicolon))
        fail("expected ';' after let initializer");
    ExprNodePtr node = makeNode(NodeKind::Let);
    node->letName = std::move(name);
    node->letValue = std::move(value);
    // The body may be another let: "let a = 1; let b = 2; a + b" nests the second Let in the first
    // one's body. This recursion skips enterNesting(); maxNodes bounds it, since each let has
    // already counted its own node and its value.
    node->letBody = parseLet();
    return node;
}

ExprNodePtr ExprParser::parseTernary()
{
    ExprNodePtr condition = parseOr();
    if (!m_stream.accept(TokenKind::Question))
        return condition;
    // The then-branch is delimited by ? and :, so it may hold a let; the else-branch may not
    // without parentheses.
    ExprNodePtr thenBranch = parseExpression();
    if (!m_stream.accept(TokenKind::Colon))
        fail("expected ':' in ternary expression");
    // parseTernary does not count itself, so a chain of else-branches is counted here. a ? b : c ?
    // d : e groups as a ? b : (c ? d : e).
    enterNesting();
    ExprNodePtr elseBranch = parseTernary();
    leaveNesting();
    ExprNodePtr node = makeNode(NodeKind::Ternary);
    node->condition = std::move(condition);
    node->thenBranch = std::move(thenBranch);
    node->elseBranch = std::move(elseBranch);
    return node;
}

ExprNodePtr ExprParser::parseOr()
{
    ExprNodePtr result = parseAnd();
    while (m_stream.current().kind == TokenKind::Or) {
        m_stream.advance();
        ExprNodePtr right = parseAnd();
        // The old tree moves into the parameter before the new node is assigned back, so it
        // becomes the left child: a or b or c groups as (a or b) or c.
        result = makeBinary(BinaryOp::Or, std::move(result), std::move(right));
    }
    return result;
}

ExprNodePtr ExprParser::parseAnd()
{
    // Operands come from the tighter level, so a or b and c groups as a or (b and c).
    ExprNodePtr result = parseEquality();
    while (m_stream.current().kind == TokenKind::And) {
        m_stream.advance();
        ExprNodePtr right = parseEquality();
        result = makeBinary(BinaryOp::And, std::move(result), std::move(right));
    }
    return result;
}

ExprNodePtr ExprParser::parseEquality()
{
    ExprNodePtr result = parseRelational();
    for (;;) {
        BinaryOp op;
        switch (m_stream.current().kind) {
        case TokenKind::EqualEqual:
            op = BinaryOp::Eq;
            break;
        case TokenKind::NotEqual:
            op = BinaryOp::Ne;
            break;
        default:
            // Any other token is left unconsumed for the looser level that called.
            return result;
        }
        m_stream.advance();
        ExprNodePtr right = parseRelational();
        result = makeBinary(op, std::move(result), std::move(right));
    }
}

// Comparisons chain to the left: 1 < x < 10 becomes (1 < x) < 10, not a range test.
ExprNodePtr ExprParser::parseRelational()
{
    ExprNodePtr result = parseAdditive();
    for (;;) {
        BinaryOp op;
        switch (m_stream.current().kind) {
        case TokenKind::Less:
            op = BinaryOp::Lt;
            break;
        case TokenKind::LessEqual:
            op = BinaryOp::Le;
            break;
        case TokenKind::Greater:
            op = BinaryOp::Gt;
            break;
        case TokenKind::GreaterEqual:
            op = BinaryOp::Ge;
            break;
        default:
            return result;
        }
        m_stream.advance();
        ExprNodePtr right = parseAdditive();
        result = makeBinary(op, std::move(result), std::move(right));
    }
}

// Looping instead of recursing on the right gives 10 - 4 - 3 = (10 - 4) - 3 = 3.
ExprNodePtr ExprParser::parseAdditive()
{
    ExprNodePtr result = parseMultiplicative();
    for (;;) {
        BinaryOp op;
        switch (m_stream.current().kind) {
        case TokenKind::Plus:
            op = BinaryOp::Add;
            break;
        case TokenKind::Minus:
            op = BinaryOp::Sub;
            break;
        default:
            return result;
        }
        m_stream.advance();
        ExprNodePtr right = parseMultiplicative();
        result = makeBinary(op, std::move(result), std::move(right));
    }
}

// The three operators share one level and group from the left, so 7 % 4 * 2 is (7 % 4) * 2 = 6.
ExprNodePtr ExprParser::parseMultiplicative()
{
    ExprNodePtr result = parsePower();
    for (;;) {
        BinaryOp op;
        switch (m_stream.current().kind) {
        case TokenKind::Star:
            op = BinaryOp::Mul;
            break;
        case TokenKind::Slash:
            op = BinaryOp::Div;
            break;
        case TokenKind::Percent:
            op = BinaryOp::Mod;
            break;
        default:
            return result;
        }
        m_stream.advance();
        ExprNodePtr right = parsePower();
        result = makeBinary(op, std::move(result), std::move(right));
    }
}

// Recursing for the exponent makes this level right-associative: 2 ^ 3 ^ 2 is 2 ^ 9 = 512. The
// base is a complete unary expression, so -2 ^ 2 is (-2) ^ 2 = 4, and 2 ^ -1 needs no parentheses.
ExprNodePtr ExprParser::parsePower()
{
    ExprNodePtr base = parseUnary();
    if (m_stream.current().kind != TokenKind::Power)
        return base;
    m_stream.advance();
    enterNesting();
    ExprNodePtr exponent = parsePower();
    leaveNesting();
    return makeBinary(BinaryOp::Pow, std::move(base), std::move(exponent));
}

// Prefix operators bind tighter than every binary one, so not a == b means (not a) == b.
ExprNodePtr ExprParser::parseUnary()
{
    const TokenKind kind = m_stream.current().kind;
    if (kind != TokenKind::Minus && kind != TokenKind::Not)
        return parsePrimary();
    m_stream.advance();
    enterNesting();
    ExprNodePtr operand = parseUnary();
    leaveNesting();
    ExprNodePtr node = makeNode(NodeKind::Unary);
    node->unaryOp = kind == TokenKind::Minus ? UnaryOp::Negate : UnaryOp::Not;
    node->operand = std::move(operand);
    return node;
}

ExprNodePtr ExprParser::parsePrimary()
{
    const Token &token = m_stream.current();
    switch (token.kind) {
    case TokenKind::Number: {
        ExprNodePtr node = makeNode(NodeKind::Number);
        node->value = token.value;
        m_stream.advance();
        return node;
    }
    case TokenKind::True:
    case TokenKind::False: {
        ExprNodePtr node = makeNode(NodeKind::Bool);
        node->boolValue = token.kind == TokenKind::True;
        m_stream.advance();
        return node;
    }
    case TokenKind::Identifier: {
        std::string first = token.text;
        m_stream.advance();
        if (m_stream.current().kind == TokenKind::Dot) {
            m_stream.advance();
            if (m_stream.current().kind != TokenKind::Identifier)
                fail("expected function name after '.'");
            std::string function = m_stream.current().text;
            m_stream.advance();
            // math.PI without a parenthesis yields the same Identifier node as a bare PI. With one
            // it goes to parseCall like any other function name.
            if (first == "math" && function == "PI"
                && m_stream.current().kind != TokenKind::LeftParen) {
                ExprNodePtr node = makeNode(NodeKind::Identifier);
                node->name = std::move(function);
                return node;
            }
            return parseCall(first, function);
        }
        // The name is not checked against the known inputs here.
        ExprNodePtr node = makeNode(NodeKind::Identifier);
        node->name = std::move(first);
        return node;
    }
    case TokenKind::LeftParen: {
        m_stream.advance();
        adjustParenDepth(+1);
        ExprNodePtr inner = parseExpression();
        adjustParenDepth(-1);
        if (!m_stream.accept(TokenKind::RightParen))
            fail("expected ')'");
        // Grouping shows only in the tree's shape; parentheses get no node of their own.
        return inner;
    }
    default:
        fail("unexpected token '" + token.text + "'");
    }
}

ExprNodePtr ExprParser::parseCall(const std::string &ns, const std::string &name)
{
    if (!m_stream.accept(TokenKind::LeftParen))
        fail("expected '(' after function name");
    // Looked up before the arguments are parsed, so an unknown function is reported ahead of
    // errors inside its argument list.
    const auto id = findBuiltin(ns, name);
    if (!id)
        fail("unknown function " + ns + "." + name);
    ExprNodePtr node = makeNode(NodeKind::Call);
    node->builtinId = static_cast<std::uint16_t>(*id);
    // The empty list is handled first because parseExpression needs at least one token of an
    // operand. A trailing comma fails for the same reason.
    if (!m_stream.accept(TokenKind::RightParen)) {
        do {
            node->args.push_back(parseExpression());
        } while (m_stream.accept(TokenKind::Comma));
        if (!m_stream.accept(TokenKind::RightParen))
            fail("expected ')' after function arguments");
    }
    // Both bounds are inclusive.
    const auto info = builtinInfo(node->builtinId);
    const std::size_t count = node->args.size();
    if (count < info.minArgs || count > info.maxArgs) {
        fail("function " + ns + "." + name + " expects " + std::to_string(info.minArgs) + " to "
             + std::to_string(info.maxArgs) + " arguments");
    }
    return node;
}

} // namespace zk::expr
