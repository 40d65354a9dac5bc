/*
 * Compiles expression text to stack-machine bytecode. compileExpression parses the text, then
 * ExprCompiler walks the tree and appends code operands first, so that the code of each node
 * leaves one value on the stack. Constants, locals and stateful slots are numbered as they are
 * met, and forward jumps are written with a placeholder that is patched once the target is known.
 * The finished program is then handed to decodeProgram. Failures travel as exceptions and become
 * an empty result in compileExpression.
 */
#include "exprcompiler.h"

#include "builtincatalogue.h"
#include "bytecode.h"
#include "decodedprogram.h"
#include "exprlexer.h"
#include "exprparser.h"

#include <exception>
#include <stdexcept>

namespace zk::expr {

namespace {

constexpr double piValue = 3.141592653589793;
constexpr double eValue = 2.718281828459045;

std::uint8_t op(Opcode code)
{
    return static_cast<std::uint8_t>(code);
}

std::uint8_t binaryOpcode(BinaryOp binary)
{
    switch (binary) {
    case BinaryOp::Add:
        return op(Opcode::Add);
    case BinaryOp::Sub:
        return op(Opcode::Sub);
    case BinaryOp::Mul:
        return op(Opcode::Mul);
    case BinaryOp::Div:
        return op(Opcode::Div);
    case BinaryOp::Mod:
        return op(Opcode::Mod);
    case BinaryOp::Pow:
        return op(Opcode::Pow);
    case BinaryOp::Eq:
        return op(Opcode::Eq);
    case BinaryOp::Ne:
        return op(Opcode::Ne);
    case BinaryOp::Lt:
        return op(Opcode::Lt);
    case BinaryOp::Le:
        return op(Opcode::Le);
    case BinaryOp::Gt:
        return op(Opcode::Gt);
    case BinaryOp::Ge:
        return op(Opcode::Ge);
    // These two have no opcode of their own: emitNode sends them to emitAnd and emitOr, which
    // build them from jumps. Arriving here with one is an error.
    case BinaryOp::And:
    case BinaryOp::Or:
        break;
    }
    throw std::runtime_error("unknown binary operator");
}

} // namespace

ExprCompiler::ExprCompiler(const std::vector<std::string> &names)
{
    // Input indices are 16-bit operands: a longer list cannot be addressed.
    if (names.size() > maxNames)
        throw std::runtime_error("too many input names");
    // A name's position in the list is its input index. emplace does not overwrite, so for a name
    // listed twice the first position counts.
    m_variableIndex.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        m_variableIndex.emplace(names[i], static_cast<std::uint16_t>(i));
}

// Meant for one call per compiler: the bytecode and the constants are moved out, while the slot
// and local counters are not set back.
CompiledProgram ExprCompiler::compile(const ExprNode &root)
{
    emitNode(root);
    CompiledProgram program;
    program.bytecode = std::move(m_bytecode);
    program.constantPool = std::move(m_constantPool);
    program.slotCounts = m_slotCounts;
    program.variableIndex = m_variableIndex;
    program.localCount = m_localCount;
    // Has to come after the other fields are filled, as they are what gets decoded.
    // DecodedProgram::belongsTo later compares buffer addresses; moving the vectors keeps those,
    // copying them does not.
    program.decoded = decodeProgram(program);
    return program;
}

// Slots are counted per kind, not per builtin. Integrate and IntegrateClamped share a kind, so one
// call of each gets slots 0 and 1 of the same list. The final counters are the list lengths
// EvalState is built with.
std::uint16_t ExprCompiler::allocateStatefulSlot(std::uint16_t id, StatefulSlotCounts &counts)
{
    const int kind = statefulSlotKind(id);
    if (kind < 0)
        throw std::runtime_error("builtin is not stateful");
    std::uint16_t &counter = counts[static_cast<std::size_t>(kind)];
    if (counter >= maxSlotsPerKind) {
        const BuiltinInfo &info = builtinInfo(id);
        throw std::runtime_error("too many calls of " + std::string(info.ns) + "."
                                 + std::string(info.name));
    }
    return counter++;
}

// Every case must leave the stack one value deeper than it found it, because the parent's opcode
// relies on finding its operands there.
void ExprCompiler::emitNode(const ExprNode &node)
{
    switch (node.kind) {
    case NodeKind::Number:
        pushConstant(node.value);
        return;
    case NodeKind::Bool:
        pushConstant(node.boolValue ? 1.0 : 0.0);
        return;
    case NodeKind::Identifier:
        emitIdentifier(node.name);
        return;
    case NodeKind::Call:
        emitCall(node);
        return;
    case NodeKind::Unary:
        emitNode(*node.operand);
        emitByte(op(node.unaryOp == UnaryOp::Negate ? Opcode::Neg : Opcode::Not));
        return;
    case NodeKind::Binary:
        if (node.binaryOp == BinaryOp::And) {
            emitAnd(node);
        } else if (node.binaryOp == BinaryOp::Or) {
            emitOr(node);
        } else {
            // Left before right: the machine takes the right operand from the top and the left one
            // from below, which matters for Sub, Div and the ordered comparisons.
            emitNode(*node.left);
            emitNode(*node.right);
            emitByte(binaryOpcode(node.binaryOp));
        }
        return;
    case NodeKind::Ternary:
        emitTernary(node);
        return;
    case NodeKind::Let:
        emitLet(node);
        return;
    }
    throw std::runtime_error("unknown syntax tree node");
}

void ExprCompiler::emitIdentifier(const std::string &name)
{
    // The order of the tests sets who wins: a local hides everything else, and the built-in names
    // hide an input of the same name.
    if (const auto slot = lookupLocal(name)) {
        emitByte(op(Opcode::LoadLocal));
        emitU16(*slot);
    } else if (name == "timeDelta") {
        emitByte(op(Opcode::TimeDelta));
    } else if (name == "previousResult") {
        emitByte(op(Opcode::PreviousResult));
    } else if (name == "totalTime") {
        emitByte(op(Opcode::TotalTime));
    } else if (name == "PI") {
        pushConstant(piValue);
    } else if (name == "E") {
        pushConstant(eValue);
    } else if (const auto it = m_variableIndex.find(name); it != m_variableIndex.end()) {
        emitByte(op(Opcode::LoadVar));
        emitU16(it->second);
    } else {
        throw std::runtime_error("unknown variable '" + name + "'");
    }
}

void ExprCompiler::emitCall(const ExprNode &node)
{
    // Arguments come first, so a nested call gets its slot before the outer one. For two nested
    // calls of the same kind the inner has slot 0 and the outer slot 1.
    for (const ExprNodePtr &arg : node.args)
        emitNode(*arg);
    const BuiltinInfo &info = builtinInfo(node.builtinId);
    switch (info.kind) {
    case BuiltinKind::Stateful: {
        const std::uint16_t slot = allocateStatefulSlot(node.builtinId, m_slotCounts);
        emitByte(op(Opcode::CallStateful));
        emitU16(node.builtinId);
        emitU16(slot);
        break;
    }
    case BuiltinKind::Timed:
        emitByte(op(Opcode::CallTimed));
        emitU16(node.builtinId);
        break;
    default:
        emitByte(op(Opcode::CallPure));
        emitU16(node.builtinId);
        break;
    }
    // The argument count closes all three call forms. A stateful call is 6 bytes long with its
    // slot, the other two are 4.
    emitByte(static_cast<std::uint8_t>(node.args.size()));
}

void ExprCompiler::emitLet(const ExprNode &node)
{
    // The initializer sees only the enclosing scopes: `let x = x + 1` reads the outer x.
    emitNode(*node.letValue);
    pushScope();
    const std::uint16_t slot = declareLocal(node.letName);
    // StoreLocal pops the initializer, so the body's value is the one value the whole `let`
    // leaves.
    emitByte(op(Opcode::StoreLocal));
    emitU16(slot);
    emitNode(*node.letBody);
    popScope();
}

// The result is one of the operands, not 0 or 1: left 0 gives 0 without running the right side,
// left 2 and right 5 give 5. JumpIfFalse keeps the tested value, hence the Pop before the right
// side. Stateful calls in a skipped right side do not advance.
void ExprCompiler::emitAnd(const ExprNode &node)
{
    emitNode(*node.left);
    const std::size_t toEnd = emitJump(op(Opcode::JumpIfFalse));
    emitByte(op(Opcode::Pop));
    emitNode(*node.right);
    patchJump(toEnd);
}

// The mirror case needs two jumps, since the machine has no jump on true here. Left 3 takes the
// Jump to the end and stays as the result; left 0 lands on the Pop and is replaced by the right
// side.
void ExprCompiler::emitOr(const ExprNode &node)
{
    emitNode(*node.left);
    const std::size_t toRight = emitJump(op(Opcode::JumpIfFalse));
    const std::size_t toEnd = emitJump(op(Opcode::Jump));
    patchJump(toRight);
    emitByte(op(Opcode::Pop));
    emitNode(*node.right);
    patchJump(toEnd);
}

// The condition is still on the stack in both branches, so each begins with its own Pop. Without
// the one in the else branch, the two paths would meet at different stack depths.
void ExprCompiler::emitTernary(const ExprNode &node)
{
    emitNode(*node.condition);
    const std::size_t toElse = emitJump(op(Opcode::JumpIfFalse));
    emitByte(op(Opcode::Pop));
    emitNode(*node.thenBranch);
    const std::size_t toEnd = emitJump(op(Opcode::Jump));
    patchJump(toElse);
    emitByte(op(Opcode::Pop));
    emitNode(*node.elseBranch);
    patchJump(toEnd);
}

void ExprCompiler::pushConstant(double value)
{
    if (m_constantPool.size() >= maxConstants)
        throw std::runtime_error("too many constants");
    emitByte(op(Opcode::Const));
    // The index is the pool size before the push, which is where the value lands. Equal constants
    // are not merged: the same number used twice takes two entries.
    emitU16(static_cast<std::uint16_t>(m_constantPool.size()));
    m_constantPool.push_back(value);
}

void ExprCompiler::emitByte(std::uint8_t byte)
{
    // Jump targets are 16-bit byte offsets, so no program may pass that length.
    if (m_bytecode.size() >= maxBytecode)
        throw std::runtime_error("compiled expression too long");
    m_bytecode.push_back(byte);
}

// Low byte first, the same order patchJump writes.
void ExprCompiler::emitU16(std::uint16_t value)
{
    emitByte(static_cast<std::uint8_t>(value & 0xFF));
    emitByte(static_cast<std::uint8_t>(value >> 8));
}

// Returns the position of the two operand bytes, not of the opcode; patchJump needs exactly that.
std::size_t ExprCompiler::emitJump(std::uint8_t opcode)
{
    emitByte(opcode);
    const std::size_t offset = m_bytecode.size();
    emitU16(0);
    return offset;
}

// Makes the jump land on whatever is emitted next, so it must be called right before that code.
// The target is an absolute byte offset: at size 300 the bytes become 0x2C and 0x01.
void ExprCompiler::patchJump(std::size_t offset)
{
    // emitByte keeps the size within 16 bits, so the target always fits.
    const std::size_t target = m_bytecode.size();
    m_bytecode[offset] = static_cast<std::uint8_t>(target & 0xFF);
    m_bytecode[offset + 1] = static_cast<std::uint8_t>((target >> 8) & 0xFF);
}

std::optional<std::uint16_t> ExprCompiler::lookupLocal(const std::string &name) const
{
    // Innermost scope first, so an inner `let` hides an outer one of the same name.
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope) {
        if (const auto it = scope->find(name); it != scope->end())
            return it->second;
    }
    return std::nullopt;
}

void ExprCompiler::pushScope()
{
    m_scopes.emplace_back();
}

void ExprCompiler::popScope()
{
    if (!m_scopes.empty())
        m_scopes.pop_back();
}

std::uint16_t ExprCompiler::declareLocal(const std::string &name)
{
    if (m_localCount >= maxLocals)
        throw std::runtime_error("too many local variables");
    if (m_scopes.empty())
        pushScope();
    // Slot numbers are not reused when a scope closes, so maxLocals limits the `let`s of the whole
    // expression, not their nesting depth.
    const std::uint16_t slot = m_localCount++;
    m_scopes.back()[name] = slot;
    return slot;
}

std::optional<ExprProgram>
compileExpression(std::string_view text, const std::vector<std::string> &names, std::string *error)
{
    try {
        ExprLexer lexer(text);
        ExprParser parser(lexer);
        ExprNodePtr root = parser.parseExpression();
        // The parser stops after one complete expression. Without this test, text left over behind
        // it would be ignored silently.
        if (lexer.current().kind != TokenKind::End)
            throw std::runtime_error("unexpected token '" + lexer.current().text + "'");
        ExprCompiler compiler(names);
        CompiledProgram compiled = compiler.compile(*root);
        ExprProgram program;
        *program.program() = std::move(compiled);
        return program;
    } catch (const std::exception &e) {
        if (error) {
            // Copying the message may itself throw for lack of memory. The error text is then left
            // empty and the caller still gets the empty result.
            try {
                *error = e.what();
            } catch (const std::exception &) {
                error->clear();
            }
        }
        return std::nullopt;
    }
}

} // namespace zk::expr
