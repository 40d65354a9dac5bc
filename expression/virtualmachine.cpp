#include "virtualmachine.h"

#include "builtincatalogue.h"
#include "bytecode.h"
#include "evalstate.h"
#include "purebuiltins.h"
#include "statefulbuiltins.h"
#include "timedbuiltins.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace zk::expr {

namespace {

// Every maths expression runs on every live batch: the value stack and the locals are kept per
// thread and reused, so a run allocates nothing once they have grown to the largest program.
struct Scratch
{
    std::vector<double> stack = std::vector<double>(32);
    std::vector<double> locals;
};

[[noreturn]] void fail(const char *message)
{
    throw std::runtime_error(message);
}

} // namespace

double runProgram(const CompiledProgram &program, EvalState &state, const EvalInputs &in)
{
    thread_local Scratch scratch;

    const std::uint8_t *const code = program.bytecode.data();
    const std::size_t size = program.bytecode.size();
    const double *const pool = program.constantPool.data();
    const std::size_t poolSize = program.constantPool.size();
    const std::size_t localCount = program.localCount;

    scratch.locals.assign(localCount, 0.0);
    double *const locals = scratch.locals.data();

    double *stack = scratch.stack.data();
    std::size_t capacity = scratch.stack.size();
    std::size_t sp = 0; // number of values on the stack

    const auto push = [&](double v) {
        if (sp == capacity) {
            scratch.stack.resize(capacity * 2);
            stack = scratch.stack.data();
            capacity = scratch.stack.size();
        }
        stack[sp++] = v;
    };
    const auto need = [&](std::size_t n) {
        if (sp < n)
            fail("evaluation stack underflow");
    };

    std::size_t pc = 0;
    const auto u16 = [&]() -> std::uint16_t {
        if (size - pc < 2)
            fail("bytecode truncated");
        const std::uint16_t v = std::uint16_t(code[pc] | (code[pc + 1] << 8));
        pc += 2;
        return v;
    };
    const auto u8 = [&]() -> std::uint8_t {
        if (size - pc < 1)
            fail("bytecode truncated");
        return code[pc++];
    };
    const auto jumpTarget = [&]() -> std::size_t {
        const std::size_t target = u16();
        if (target > size)
            fail("jump target out of range");
        return target;
    };

    // Arguments in source order. They are read in place from the stack, where they already lie
    // in that order; hand-made bytecode that passes fewer arguments than a builtin reads gets the
    // missing ones as NaN instead of whatever lies past them.
    double padded[256];
    const auto arguments = [&](std::uint16_t id, std::size_t argc) -> const double * {
        need(argc);
        const double *args = stack + (sp - argc);
        const std::size_t reads = id < builtinCount ? builtinInfo(id).maxArgs : 0;
        if (argc >= reads)
            return args;
        std::copy_n(args, argc, padded);
        std::fill(padded + argc, padded + reads, std::numeric_limits<double>::quiet_NaN());
        return padded;
    };
    const auto binary = [&](auto op) {
        need(2);
        stack[sp - 2] = op(stack[sp - 2], stack[sp - 1]);
        --sp;
    };
    const auto flag = [](bool b) { return b ? 1.0 : 0.0; };

    while (pc < size) {
        switch (Opcode(code[pc++])) {
        case Opcode::Const: {
            const std::uint16_t index = u16();
            if (index >= poolSize)
                fail("constant index out of range");
            push(pool[index]);
            break;
        }
        case Opcode::LoadVar: {
            const std::uint16_t index = u16();
            if (index >= in.count)
                fail("variable index out of range");
            push(in.values[index]);
            break;
        }
        case Opcode::TimeDelta:
            push(in.timeDelta);
            break;
        case Opcode::TotalTime:
            push(in.totalTime);
            break;
        case Opcode::PreviousResult:
            push(in.previousResult);
            break;
        case Opcode::Add:
            binary([](double a, double b) { return a + b; });
            break;
        case Opcode::Sub:
            binary([](double a, double b) { return a - b; });
            break;
        case Opcode::Mul:
            binary([](double a, double b) { return a * b; });
            break;
        case Opcode::Div:
            binary([](double a, double b) { return a / b; });
            break;
        case Opcode::Mod:
            binary([](double a, double b) { return std::fmod(a, b); });
            break;
        case Opcode::Pow:
            binary([](double a, double b) { return std::pow(a, b); });
            break;
        case Opcode::Neg:
            need(1);
            stack[sp - 1] = -stack[sp - 1];
            break;
        case Opcode::Not:
            need(1);
            stack[sp - 1] = flag(!isTruthy(stack[sp - 1]));
            break;
        case Opcode::And:
            binary([&](double a, double b) { return flag(isTruthy(a) && isTruthy(b)); });
            break;
        case Opcode::Or:
            binary([&](double a, double b) { return flag(isTruthy(a) || isTruthy(b)); });
            break;
        case Opcode::Eq:
            binary([&](double a, double b) { return flag(a == b); });
            break;
        case Opcode::Ne:
            binary([&](double a, double b) { return flag(a != b); });
            break;
        case Opcode::Lt:
            binary([&](double a, double b) { return flag(a < b); });
            break;
        case Opcode::Le:
            binary([&](double a, double b) { return flag(a <= b); });
            break;
        case Opcode::Gt:
            binary([&](double a, double b) { return flag(a > b); });
            break;
        case Opcode::Ge:
            binary([&](double a, double b) { return flag(a >= b); });
            break;
        case Opcode::Jump:
            pc = jumpTarget();
            break;
        case Opcode::JumpIfFalse: {
            const std::size_t target = jumpTarget();
            need(1);
            if (!isTruthy(stack[sp - 1]))
                pc = target;
            break;
        }
        case Opcode::Pop:
            need(1);
            --sp;
            break;
        case Opcode::CallPure: {
            const std::uint16_t id = u16();
            const std::uint8_t argc = u8();
            const double result = callPureBuiltin(id, arguments(id, argc), argc);
            sp -= argc;
            push(result);
            break;
        }
        case Opcode::CallStateful: {
            const std::uint16_t id = u16();
            const std::uint16_t slot = u16();
            const std::uint8_t argc = u8();
            const double result
                = callStatefulBuiltin(id, slot, state, in, arguments(id, argc), argc);
            sp -= argc;
            push(result);
            break;
        }
        case Opcode::CallTimed: {
            const std::uint16_t id = u16();
            const std::uint8_t argc = u8();
            const double result = callTimedBuiltin(id, in, arguments(id, argc), argc);
            sp -= argc;
            push(result);
            break;
        }
        case Opcode::LoadLocal: {
            const std::uint16_t index = u16();
            if (index >= localCount)
                fail("local index out of range");
            push(locals[index]);
            break;
        }
        case Opcode::StoreLocal: {
            const std::uint16_t index = u16();
            if (index >= localCount)
                fail("local index out of range");
            need(1);
            locals[index] = stack[--sp];
            break;
        }
        default:
            fail("unknown opcode");
        }
    }

    if (sp == 0)
        fail("expression left stack empty");
    return stack[sp - 1];
}

} // namespace zk::expr
