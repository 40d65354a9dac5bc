#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct mathexpr_program;
struct mathexpr_state;

namespace zk::expr {

// Owner of one compiled maths expression: the program handle and the variable list it was
// compiled against. Evaluation states are kept by the caller and released before the next
// compile or before this object goes away.
class CompiledMathExpr
{
public:
    CompiledMathExpr();
    ~CompiledMathExpr();
    CompiledMathExpr(const CompiledMathExpr &) = delete;
    CompiledMathExpr &operator=(const CompiledMathExpr &) = delete;

    // On failure holds no program and `error` has the engine's message ("compile failed" if the
    // engine gave none).
    bool compile(const std::string &expression, const std::vector<std::string> &variableNames,
                 std::string &error);

    bool hasProgram() const { return m_program != nullptr; }
    const std::vector<std::string> &variableNames() const { return m_variableNames; }

    mathexpr_state *createState() const;
    static void freeState(mathexpr_state *state);

    // Element i of `values` is the variable at index i of the list. A quiet NaN when no program
    // is held, the state is null or the run fails: a failed run never throws out of here.
    double evaluate(mathexpr_state *state, const std::vector<double> &values, double timeDelta,
                    double totalTime, double previousResult) const;
    double evaluate(mathexpr_state *state, const double *values, std::size_t count,
                    double timeDelta, double totalTime, double previousResult) const;

    void resetState(mathexpr_state *state) const;

    // One level of mathexpr_prefetch for a run of `state`; this object itself is read, so it
    // should be in the cache already (a prefetch of its address before level 0).
    void prefetch(const mathexpr_state *state, int level) const
    {
        prefetchProgram(m_program, state, level);
    }

    // x, y, ... becomes x, dx, y, dy, ...
    static std::vector<std::string> withDerivativeNames(const std::vector<std::string> &names);

private:
    static void prefetchProgram(const mathexpr_program *program, const mathexpr_state *state,
                                int level);

    mathexpr_program *m_program = nullptr;
    std::vector<std::string> m_variableNames;
};

} // namespace zk::expr
