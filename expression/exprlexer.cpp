/*
 * Splits an expression text into tokens in one forward pass, run by the constructor, then lets a
 * reader step through them with a cursor. The scan keeps a line and column beside the byte index,
 * and a branch that consumes bytes must advance them together or later error positions drift. The
 * token list ends in an End token and does not change after construction, so references into it
 * stay valid while the cursor moves. A scan failure throws out of the constructor, so no
 * half-scanned lexer exists.
 */
#include "exprlexer.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <stdexcept>

namespace zk::expr {

namespace {

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(unsigned char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameStart(unsigned char c)
{
    return isLetter(c) || c == '_';
}

bool isNameChar(unsigned char c)
{
    return isNameStart(c) || isDigit(c);
}

// Expression texts are read the same way whatever locale the user runs under.
locale_t cLocale()
{
    // Built on first use and kept for the life of the process. With it "2.5" is read with a point
    // even where the user's locale writes a decimal comma.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

double readDecimal(const std::string &text)
{
    // strtod_l sets errno on a range error but does not clear it on success, so a stale ERANGE
    // would make a plain 0.0 look like an underflow.
    errno = 0;
    char *end = nullptr;
    const double value = strtod_l(text.c_str(), &end, cLocale());
    if (errno == ERANGE) {
        // A subnormal result is still the literal's value; only overflow and a non-zero literal
        // that vanishes to zero are refused.
        if (std::isinf(value) || value == 0.0)
            throw std::out_of_range("stod argument out of range");
    }
    return value;
}

// Takes the digits without their prefix: 0xff arrives as "ff" with base 16 and gives 255, 0b101 as
// "101" with base 2 and gives 5. Values above 2^53 may be rounded by the conversion to double.
double readUnsigned(const std::string &digits, int base)
{
    errno = 0;
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, base);
    // strtoull saturates at its maximum on overflow, which is the value we want.
    return static_cast<double>(value);
}

// The match is case-sensitive and covers the whole name, so "And" and "android" stay identifiers.
// The word operators share their kinds with &&, || and !, so the parser cannot tell the spellings
// apart.
TokenKind keywordKind(std::string_view name)
{
    if (name == "and")
        return TokenKind::And;
    if (name == "or")
        return TokenKind::Or;
    if (name == "not")
        return TokenKind::Not;
    if (name == "let")
        return TokenKind::Let;
    if (name == "true")
        return TokenKind::True;
    if (name == "false")
        return TokenKind::False;
    return TokenKind::Identifier;
}

// Has to be tried before oneByteOperator, or "<=" would come out as Less followed by Assign.
// Writes kind only when it returns true.
bool twoByteOperator(char a, char b, TokenKind &kind)
{
    struct Entry
    {
        char a, b;
        TokenKind kind;
    };
    // & and | are listed only doubled and have no one-byte form, so a single one is refused as an
    // unexpected character. ** gives the same kind as ^.
    static constexpr Entry table[] = {
        { '!', '=', TokenKind::NotEqual },     { '*', '*', TokenKind::Power },
        { '&', '&', TokenKind::And },          { '|', '|', TokenKind::Or },
        { '=', '=', TokenKind::EqualEqual },   { '<', '=', TokenKind::LessEqual },
        { '>', '=', TokenKind::GreaterEqual },
    };
    for (const Entry &e : table) {
        if (e.a == a && e.b == b) {
            kind = e.kind;
            return true;
        }
    }
    return false;
}

bool oneByteOperator(char c, TokenKind &kind)
{
    switch (c) {
    case '!':
        kind = TokenKind::Not;
        return true;
    case '%':
        kind = TokenKind::Percent;
        return true;
    case '(':
        kind = TokenKind::LeftParen;
        return true;
    case ')':
        kind = TokenKind::RightParen;
        return true;
    case '*':
        kind = TokenKind::Star;
        return true;
    case '+':
        kind = TokenKind::Plus;
        return true;
    case ',':
        kind = TokenKind::Comma;
        return true;
    case '-':
        kind = TokenKind::Minus;
        return true;
    case '.':
        kind = TokenKind::Dot;
        return true;
    case '/':
        kind = TokenKind::Slash;
        return true;
    case ':':
        kind = TokenKind::Colon;
        return true;
    case ';':
        kind = TokenKind::Semicolon;
        return true;
    case '<':
        kind = TokenKind::Less;
        return true;
    case '=':
        kind = TokenKind::Assign;
        return true;
    case '>':
        kind = TokenKind::Greater;
        return true;
    case '?':
        kind = TokenKind::Question;
        return true;
    case '^':
        kind = TokenKind::Power;
        return true;
    default:
        return false;
    }
}

} // namespace

std::string formatPosition(std::int32_t line, std::int32_t column)
{
    return std::to_string(line) + ":" + std::to_string(column);
}

// The text is copied into m_source, so the caller's buffer need not outlive the constructor.
ExprLexer::ExprLexer(std::string_view text)
    : m_source(text)
{
    tokenize();
}

// Stops on the End token instead of running past it, so the index stays in range however often
// this is called.
const Token &ExprLexer::advance()
{
    if (m_cursor + 1 < m_tokens.size())
        ++m_cursor;
    return m_tokens[m_cursor];
}

// Leaves the cursor alone on a mismatch, so a following error names the position of the token that
// did not fit.
bool ExprLexer::accept(TokenKind kind)
{
    if (current().kind != kind)
        return false;
    advance();
    return true;
}

void ExprLexer::failAt(const std::string &message, std::int32_t line, std::int32_t column) const
{
    throw std::runtime_error(message + " at " + formatPosition(line, column));
}

void ExprLexer::tokenize()
{
    const std::size_t size = m_source.size();
    if (size > maxSourceBytes) {
        // Report where the text passes the limit, so the user can see how far over it is.
        std::int32_t line = 1;
        std::int32_t column = 1;
        // Walks exactly the permitted bytes, so the result is the position of the first byte over
        // the limit. A text of exactly 65536 bytes is accepted.
        for (std::size_t i = 0; i < maxSourceBytes; ++i) {
            if (m_source[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        failAt("expression too complex", line, column);
    }

    std::size_t p = 0;
    // Going through unsigned char keeps bytes above 127 from turning negative. They belong to no
    // character class and end up as unexpected characters.
    auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(m_source[i]); };
    while (p < size) {
        const unsigned char c = byteAt(p);
        // Columns count bytes, so a tab moves the column by one.
        if (c == '\t' || c == '\r' || c == ' ') {
            ++p;
            ++m_column;
            continue;
        }
        if (c == '\n') {
            ++p;
            ++m_line;
            m_column = 1;
            continue;
        }
        if (c == '/' && p + 1 < size && byteAt(p + 1) == '/') {
            // A comment ends before its newline, which the branch above then consumes to count the
            // line. This test must precede the operator lookup, which would turn // into two Slash
            // tokens.
            const std::size_t start = p;
            while (p < size && byteAt(p) != '\n')
                ++p;
            m_column += static_cast<std::int32_t>(p - start);
            continue;
        }

        // The start position is stored before anything is consumed, because the branches below
        // move m_column past the token.
        Token token;
        token.line = m_line;
        token.column = m_column;
        const std::size_t start = p;

        if (c == '0' && p + 1 < size
            && (byteAt(p + 1) == 'x' || byteAt(p + 1) == 'X' || byteAt(p + 1) == 'b'
                || byteAt(p + 1) == 'B')) {
            // Prefixed literals are handled before decimals; otherwise 0x1F would split into the
            // number 0 and the name x1F.
            const bool hex = byteAt(p + 1) == 'x' || byteAt(p + 1) == 'X';
            p += 2;
            m_column += 2;
            const std::size_t digitsStart = p;
            while (p < size
                   && (hex ? isHexDigit(byteAt(p)) : (byteAt(p) == '0' || byteAt(p) == '1')))
                ++p;
            // m_column is already past the prefix here, so a bare 0x at column 1 is reported at
            // column 3.
            if (p == digitsStart) {
                failAt(hex ? "expected hex digits after 0x" : "expected binary digits after 0b",
                       m_line, m_column);
            }
            m_column += static_cast<std::int32_t>(p - digitsStart);
            token.kind = TokenKind::Number;
            token.text = m_source.substr(start, p - start);
            token.value = readUnsigned(m_source.substr(digitsStart, p - digitsStart), hex ? 16 : 2);
        } else if (isDigit(c) || (c == '.' && p + 1 < size && isDigit(byteAt(p + 1)))) {
            // A leading point starts a number only when a digit follows, as in .5; otherwise it
            // becomes a Dot token. A sign in front is a separate token, while one after the
            // exponent letter belongs to the literal, as in 2.5e-3.
            ++p;
            while (p < size && (isDigit(byteAt(p)) || byteAt(p) == '.'))
                ++p;
            if (p < size && (byteAt(p) == 'e' || byteAt(p) == 'E')) {
                ++p;
                if (p < size && (byteAt(p) == '+' || byteAt(p) == '-'))
                    ++p;
                while (p < size && isDigit(byteAt(p)))
                    ++p;
            }
            m_column += static_cast<std::int32_t>(p - start);
            token.kind = TokenKind::Number;
            token.text = m_source.substr(start, p - start);
            token.value = readDecimal(token.text);
        } else if (isNameStart(c)) {
            ++p;
            while (p < size && isNameChar(byteAt(p)))
                ++p;
            m_column += static_cast<std::int32_t>(p - start);
            token.text = m_source.substr(start, p - start);
            token.kind = keywordKind(token.text);
        } else {
            // Left unset on purpose: either lookup fills it on success, and failAt does not
            // return.
            TokenKind kind;
            if (p + 1 < size && twoByteOperator(m_source[p], m_source[p + 1], kind)) {
                p += 2;
                m_column += 2;
            } else if (oneByteOperator(m_source[p], kind)) {
                p += 1;
                m_column += 1;
            } else {
                failAt(std::string("unexpected character '") + m_source[p] + "'", m_line, m_column);
            }
            token.kind = kind;
            token.text = m_source.substr(start, p - start);
        }
        m_tokens.push_back(std::move(token));
    }

    // Added even for an empty text, so current() has a token to return. Its position is just past
    // the last byte, which is where errors about a premature end point.
    Token end;
    end.kind = TokenKind::End;
    end.line = m_line;
    end.column = m_column;
    m_tokens.push_back(std::move(end));
}

} // namespace zk::expr
