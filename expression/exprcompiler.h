#pragma once

#include "compiledprogram.h"
#include "exprnode.h"
#include "exprprogram.h"
#include "statefulslotcounts.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zk::expr {

// Turns one syntax tree into bytecode in a single pass, without optimisation. Every operand is
// 16 bits wide; a program that would need a wider one is refused with a std::runtime_error.
class ExprCompiler
{
public:
    static constexpr std::size_t maxNames = 65535;
    static constexpr std::size_t maxConstants = 65536;
    static constexpr std::size_t maxLocals = 65535;
    static constexpr std::size_t maxSlotsPerKind = 65535;
    static constexpr std::size_t maxBytecode = 65535;

    explicit ExprCompiler(const std::vector<std::string> &names);

    CompiledProgram compile(const ExprNode &root);

    // The next slot number of the builtin's counter. Throws for an id that is not stateful.
    static std::uint16_t allocateStatefulSlot(std::uint16_t id, StatefulSlotCounts &counts);

private:
    void emitNode(const ExprNode &node);
    void emitIdentifier(const std::string &name);
    void emitCall(const ExprNode &node);
    void emitLet(const ExprNode &node);
    void emitAnd(const ExprNode &node);
    void emitOr(const ExprNode &node);
    void emitTernary(const ExprNode &node);
    void pushConstant(double value);
    void emitByte(std::uint8_t byte);
    void emitU16(std::uint16_t value);
    std::size_t emitJump(std::uint8_t opcode);
    void patchJump(std::size_t offset);
    std::optional<std::uint16_t> lookupLocal(const std::string &name) const;
    void pushScope();
    void popScope();
    std::uint16_t declareLocal(const std::string &name);

    std::vector<std::uint8_t> m_bytecode;
    std::vector<double> m_constantPool;
    StatefulSlotCounts m_slotCounts;
    std::unordered_map<std::string, std::uint16_t> m_variableIndex;
    std::vector<std::unordered_map<std::string, std::uint16_t>> m_scopes;
    std::uint16_t m_localCount = 0;
};

// Lexes, parses and compiles one expression against its input names (in the order their values
// will be supplied). On failure returns nothing and, when `error` is given, the message.
std::optional<ExprProgram>
compileExpression(std::string_view text, const std::vector<std::string> &names, std::string *error);

} // namespace zk::expr
