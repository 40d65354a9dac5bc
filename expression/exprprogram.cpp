/*
 * Ties a compiled program and its evaluation state to owning pointers; ExprState's members are
 * defined where EvalState is complete, as unique_ptr needs for deletion.
 */
#include "exprprogram.h"

#include "evalstate.h"

namespace zk::expr {

ExprProgram::ExprProgram()
    : m_program(std::make_unique<CompiledProgram>())
{
}

ExprProgram::ExprProgram(CompiledProgram program)
    : m_program(std::make_unique<CompiledProgram>())
{
    *m_program = std::move(program);
}

ExprProgram::~ExprProgram() = default;

ExprState::ExprState(const ExprProgram &program)
    : m_state(std::make_unique<EvalState>())
{
    // A moved-from ExprProgram holds null; the default EvalState then stays.
    if (program.program())
        *m_state = EvalState(program.program()->slotCounts);
}

ExprState::ExprState(ExprState &&) noexcept = default;
ExprState &ExprState::operator=(ExprState &&) noexcept = default;
ExprState::~ExprState() = default;

} // namespace zk::expr
