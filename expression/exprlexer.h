#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk::expr {

enum class TokenKind : std::int32_t {
    End = 0,
    Number = 1,
    Identifier = 2,
    And = 3,
    Or = 4,
    Not = 5,
    Let = 6,
    True = 7,
    False = 8,
    Assign = 9,
    Semicolon = 10,
    Plus = 11,
    Minus = 12,
    Star = 13,
    Slash = 14,
    Percent = 15,
    Power = 16,
    LeftParen = 17,
    RightParen = 18,
    Comma = 19,
    Dot = 20,
    Question = 21,
    Colon = 22,
    EqualEqual = 23,
    NotEqual = 24,
    Less = 25,
    LessEqual = 26,
    Greater = 27,
    GreaterEqual = 28,
};

struct Token
{
    TokenKind kind = TokenKind::End;
    std::string text;
    double value = 0.0;
    std::int32_t line = 1;
    std::int32_t column = 1;
};

// Scans the whole expression text on construction, then serves the parser as its token stream.
// Throws std::runtime_error (or std::out_of_range for a decimal literal outside the double range).
class ExprLexer
{
public:
    // Longer texts are refused before scanning: the tree and the compiler's walk stay bounded.
    static constexpr std::size_t maxSourceBytes = 64 * 1024;

    explicit ExprLexer(std::string_view text);

    const Token &current() const { return m_tokens[m_cursor]; }
    const Token &advance();
    bool accept(TokenKind kind);

    const std::vector<Token> &tokens() const { return m_tokens; }
    std::size_t cursor() const { return m_cursor; }

private:
    void tokenize();
    [[noreturn]] void failAt(const std::string &message, std::int32_t line,
                             std::int32_t column) const;

    std::string m_source;
    std::vector<Token> m_tokens;
    std::size_t m_cursor = 0;
    std::int32_t m_line = 1;
    std::int32_t m_column = 1;
};

// "<line>:<column>" as used in every positioned compile error.
std::string formatPosition(std::int32_t line, std::int32_t column);

} // namespace zk::expr
