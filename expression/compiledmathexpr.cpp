/*
 * Wraps the mathexpr functions so that a compiled program has one owner and failures come back as
 * values. compile replaces the held program and its variable list, createState makes a state for
 * that program, and evaluate runs the two together, turning standard exceptions into NaN. States
 * belong to the caller, who must free them before the next compile.
 */
#include "compiledmathexpr.h"

#include "mathexpr.h"

#include <exception>
#include <limits>

namespace zk::expr {

namespace {

constexpr std::size_t errorBufferSize = 512;

} // namespace

CompiledMathExpr::CompiledMathExpr() = default;

CompiledMathExpr::~CompiledMathExpr()
{
    if (m_program)
        mathexpr_free(m_program);
}

bool CompiledMathExpr::compile(const std::string &expression,
                               const std::vector<std::string> &variableNames, std::string &error)
{
    // The old program goes first, so a failed compile leaves neither it nor its variable list
    // behind.
    if (m_program) {
        mathexpr_free(m_program);
        m_program = nullptr;
    }
    // The caller may pass our own list: keep a copy before emptying it.
    const bool ownList = &variableNames == &m_variableNames;
    // names also has to outlive the compile call, because pointers refers to the strings inside
    // it.
    std::vector<std::string> names;
    if (ownList)
        names.swap(m_variableNames);
    m_variableNames.clear();
    const std::vector<std::string> &list = ownList ? names : variableNames;

    std::vector<const char *> pointers;
    pointers.reserve(list.size());
    for (const std::string &name : list)
        pointers.push_back(name.c_str());

    // Zeroed so that an untouched buffer reads as an empty message, which selects the fallback
    // text below.
    char buffer[errorBufferSize] = {};
    // The whole text, as compileExpression sees it: c_str() would end it at a NUL byte.
    m_program = mathexpr_compile_text(expression.data(), expression.size(), pointers.data(),
                                      pointers.size(), buffer, sizeof buffer);
    if (m_program) {
        m_variableNames = ownList ? std::move(names) : variableNames;
        error.clear();
        return true;
    }
    error = buffer[0] != '\0' ? std::string(buffer) : std::string("compile failed");
    return false;
}

mathexpr_state *CompiledMathExpr::createState() const
{
    if (!m_program)
        return nullptr;
    return mathexpr_state_create(m_program);
}

void CompiledMathExpr::freeState(mathexpr_state *state)
{
    mathexpr_state_free(state);
}

double CompiledMathExpr::evaluate(mathexpr_state *state, const std::vector<double> &values,
                                  double timeDelta, double totalTime, double previousResult) const
{
    return evaluate(state, values.data(), values.size(), timeDelta, totalTime, previousResult);
}

double CompiledMathExpr::evaluate(mathexpr_state *state, const double *values, std::size_t count,
                                  double timeDelta, double totalTime, double previousResult) const
{
    // A missing program and a failed run both give NaN; hasProgram tells them apart.
    if (!m_program || !state)
        return std::numeric_limits<double>::quiet_NaN();
    try {
        return mathexpr_evaluate(m_program, state, values, count, timeDelta, totalTime,
                                 previousResult);
    } catch (const std::exception &) {
        // A run that fails (a malformed program, too few values) counts as a non-finite result.
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// Defined here because the header only forward-declares the mathexpr types, so its inline prefetch
// needs a way to reach the engine.
void CompiledMathExpr::prefetchProgram(const mathexpr_program *program, const mathexpr_state *state,
                                       int level)
{
    mathexpr_prefetch(program, state, level);
}

void CompiledMathExpr::resetState(mathexpr_state *state) const
{
    if (!m_program || !state)
        return;
    mathexpr_state_reset(state);
}

std::vector<std::string>
CompiledMathExpr::withDerivativeNames(const std::vector<std::string> &names)
{
    // Name i lands at 2 * i and its derivative at 2 * i + 1, so the third name and its derivative
    // are elements 4 and 5.
    std::vector<std::string> result;
    result.reserve(names.size() * 2);
    for (const std::string &name : names) {
        result.push_back(name);
        result.push_back("d" + name);
    }
    return result;
}

} // namespace zk::expr
