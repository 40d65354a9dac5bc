#pragma once

#include "compiledprogram.h"

#include <memory>

namespace zk::expr {

class EvalState;

// Owns one compiled program; moving transfers it.
class ExprProgram
{
public:
    ExprProgram();
    explicit ExprProgram(CompiledProgram program);
    ExprProgram(ExprProgram &&) noexcept = default;
    ExprProgram &operator=(ExprProgram &&) noexcept = default;
    ~ExprProgram();

    const CompiledProgram *program() const { return m_program.get(); }
    CompiledProgram *program() { return m_program.get(); }

private:
    std::unique_ptr<CompiledProgram> m_program;
};

// Owns the evaluation state made for one program: every stateful slot in its initial condition.
class ExprState
{
public:
    explicit ExprState(const ExprProgram &program);
    ExprState(ExprState &&) noexcept;
    ExprState &operator=(ExprState &&) noexcept;
    ~ExprState();

    EvalState *state() const { return m_state.get(); }

private:
    std::unique_ptr<EvalState> m_state;
};

} // namespace zk::expr
