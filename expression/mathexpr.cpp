/*
 * Turns expression text into a heap-allocated program handle, builds evaluation states from such a
 * handle and runs the pair on a caller's array of values. Both handles own their object through a
 * unique_ptr and cache a bare pointer to what a run reads, so evaluation goes straight from the
 * handles to runProgram. What a run remembers is written to the state while the program is only
 * read, so several states can be made from one program. Standard exceptions raised while compiling
 * or building a state become a null result.
 */
#include "mathexpr.h"

#include "evalinputs.h"
#include "evalstate.h"
#include "exprcompiler.h"
#include "exprprogram.h"
#include "virtualmachine.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

// Each handle keeps the object a run works on as its first member: a run then reads one line of
// the handle instead of walking through the owners, which for many programs evaluated in turn
// is a cache miss per level.
struct mathexpr_program
{
    const zk::expr::CompiledProgram *run = nullptr; // program->program(), set once it is made
    // Owns the object that run was obtained from; replacing it means setting run again.
    std::unique_ptr<zk::expr::ExprProgram> program;
    std::vector<std::string> variableNames;
};

struct mathexpr_state
{
    zk::expr::EvalState *run = nullptr; // state->state(), set once it is made
    std::unique_ptr<zk::expr::ExprState> state;
};

namespace {

// Writes all errorSize bytes, zero-filling after the text, so the size given must be the real one.
// With size 8, a 10-byte text is cut to 7 bytes plus the terminator, and a 3-byte text is followed
// by five zeros.
void copyError(const std::string &text, char *error, std::size_t errorSize)
{
    if (!error || errorSize == 0)
        return;
    const std::size_t room = errorSize - 1;
    const std::size_t n = text.size() < room ? text.size() : room;
    std::memcpy(error, text.data(), n);
    std::memset(error + n, 0, room - n);
    error[room] = '\0';
}

} // namespace

mathexpr_program *mathexpr_compile(const char *expression, const char *const *names,
                                   std::size_t nameCount, char *error, std::size_t errorSize)
{
    if (!expression)
        return nullptr;
    return mathexpr_compile_text(expression, std::strlen(expression), names, nameCount, error,
                                 errorSize);
}

mathexpr_program *mathexpr_compile_text(const char *expression, std::size_t length,
                                        const char *const *names, std::size_t nameCount,
                                        char *error, std::size_t errorSize)
{
    if (!expression)
        return nullptr;

    std::string message;
    std::vector<std::string> nameList;
    std::optional<zk::expr::ExprProgram> compiled;
    try {
        if (names && nameCount != 0) {
            nameList.reserve(nameCount);
            // A null entry becomes an empty string, since a std::string cannot be built from null,
            // and keeps its place so that later names keep their index.
            for (std::size_t i = 0; i < nameCount; ++i)
                nameList.emplace_back(names[i] ? names[i] : "");
        }
        compiled = zk::expr::compileExpression(std::string(expression, length), nameList, &message);
    } catch (const std::exception &e) {
        // Only the name list can fail here (allocation); report it like a compile failure.
        message = e.what();
    }
    if (!compiled) {
        copyError(message, error, errorSize);
        return nullptr;
    }

    auto *handle = new (std::nothrow) mathexpr_program;
    if (!handle)
        return nullptr;
    try {
        // The program moves to the heap before its pointer is taken: the local one ends with this
        // function, the heap one lives as long as the handle.
        handle->program = std::make_unique<zk::expr::ExprProgram>(std::move(*compiled));
        handle->run = handle->program->program();
        handle->variableNames = std::move(nameList);
    } catch (const std::exception &) {
        delete handle;
        return nullptr;
    }
    return handle;
}

double mathexpr_evaluate(const mathexpr_program *program, mathexpr_state *state,
                         const double *values, std::size_t count, double timeDelta,
                         double totalTime, double previousResult)
{
    if (!program || !program->run || !state || !state->run)
        return std::numeric_limits<double>::quiet_NaN();
    // Values is not copied and must hold count doubles. A program that loads an index at or past
    // count makes the run throw.
    zk::expr::EvalInputs inputs;
    inputs.values = values;
    inputs.count = count;
    inputs.timeDelta = timeDelta;
    inputs.totalTime = totalTime;
    inputs.previousResult = previousResult;
    return zk::expr::runProgram(*program->run, *state->run, inputs);
}

void mathexpr_prefetch(const mathexpr_program *program, const mathexpr_state *state, int level)
{
    if (!program || !state)
        return;
    switch (level) {
    case 0:
        __builtin_prefetch(program);
        __builtin_prefetch(state);
        break;
    case 1:
        // A prefetch of a null address does not fault, so run needs no test here; level 2 reads
        // through run and has to test it.
        __builtin_prefetch(program->run);
        __builtin_prefetch(state->run);
        break;
    case 2:
        if (program->run)
            __builtin_prefetch(program->run->decoded.get());
        break;
    default:
        break;
    }
}

void mathexpr_free(mathexpr_program *program)
{
    delete program;
}

std::size_t mathexpr_state_size(const mathexpr_program *program)
{
    if (!program || !program->program)
        return 0;
    // The size of the object itself, the same for each program; heap storage held by its lists is
    // not counted.
    return sizeof(zk::expr::EvalState);
}

mathexpr_state *mathexpr_state_create(const mathexpr_program *program)
{
    if (!program || !program->program)
        return nullptr;
    auto *handle = new (std::nothrow) mathexpr_state;
    if (!handle)
        return nullptr;
    try {
        // The record lists are sized from this program, which is why a state belongs to the
        // program it was made from.
        handle->state = std::make_unique<zk::expr::ExprState>(*program->program);
        handle->run = handle->state->state();
    } catch (const std::exception &) {
        delete handle;
        return nullptr;
    }
    return handle;
}

void mathexpr_state_free(mathexpr_state *state)
{
    delete state;
}

void mathexpr_state_reset(mathexpr_state *state)
{
    // Resets the records in place, so the handle stays usable for further runs.
    if (state && state->state && state->state->state())
        state->state->state()->reset();
}
