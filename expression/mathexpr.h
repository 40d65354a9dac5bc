#pragma once

#include <cstddef>

// The expression engine's flat interface: a compiled program handle and an evaluation state
// handle. Call order: compile, create states, evaluate (program, state) pairs, reset at will, free
// every state, then free the program. A state must only be evaluated with the program it was
// created from.

struct mathexpr_program;
struct mathexpr_state;

// Null on failure; then the message (cut to size - 1 bytes, zero-terminated) is in `error` when
// it is non-null and `errorSize` non-zero. A null expression returns null and writes nothing.
mathexpr_program *mathexpr_compile(const char *expression, const char *const *names,
                                   std::size_t nameCount, char *error, std::size_t errorSize);
// As mathexpr_compile, for a text of `length` bytes: a NUL byte in it is part of the text (and
// then an error of the lexer), not its end.
mathexpr_program *mathexpr_compile_text(const char *expression, std::size_t length,
                                        const char *const *names, std::size_t nameCount,
                                        char *error, std::size_t errorSize);

// A quiet NaN for null handles. Errors of the run (std::runtime_error) pass through unchanged.
double mathexpr_evaluate(const mathexpr_program *program, mathexpr_state *state,
                         const double *values, std::size_t count, double timeDelta,
                         double totalTime, double previousResult);

void mathexpr_free(mathexpr_program *program);

// Asks the cache for one level of what a run of (program, state) reads, without waiting for it:
// level 0 the two handles, 1 the compiled program and the state behind them, 2 the decoded form.
// Level n reads what level n - 1 asked for, so a caller running many programs in turn calls the
// levels in order, some runs apart, ahead of each run. Null handles are ignored.
void mathexpr_prefetch(const mathexpr_program *program, const mathexpr_state *state, int level);

std::size_t mathexpr_state_size(const mathexpr_program *program);
mathexpr_state *mathexpr_state_create(const mathexpr_program *program);
void mathexpr_state_free(mathexpr_state *state);
void mathexpr_state_reset(mathexpr_state *state);
