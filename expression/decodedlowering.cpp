/*
 * Turns verified bytecode into the instruction array of the decoded machine in a few passes. The
 * first marks the instructions that jumps land on. The main loop then walks the code left to
 * right, tries the fused forms before the plain ones, and emits one decoded instruction per group
 * while noting where each group went. Jump targets are patched once the array is complete, and a
 * last scan sets callsOut.
 */
#include "decodedlowering.h"

#include "builtincatalogue.h"
#include "bytecode.h"
#include "decodedops.h"
#include "statefulbuiltins.h"

namespace zk::expr {

namespace {

using Raw = VerifiedInstruction;

bool isBinary(Opcode op)
{
    return (op >= Opcode::Add && op <= Opcode::Pow) || (op >= Opcode::And && op <= Opcode::Ge);
}

bool isCompare(Opcode op)
{
    return op >= Opcode::Eq && op <= Opcode::Ge;
}

// Position of a binary opcode in ZK_BINARY_OPS, of a comparison in ZK_COMPARE_OPS.
int binaryIndex(Opcode op)
{
    // Neg and Not lie between Pow and And, so the second range restarts at 6. Mul gives 8 - 6 = 2
    // and Eq gives 16 - 14 + 6 = 8.
    return op <= Opcode::Pow ? int(op) - int(Opcode::Add) : int(op) - int(Opcode::And) + 6;
}

int compareIndex(Opcode op)
{
    return int(op) - int(Opcode::Eq);
}

} // namespace

std::shared_ptr<const DecodedProgram> lowerProgram(const CompiledProgram &program,
                                                   const VerifiedProgram &verified)
{
    const std::uint8_t *const code = program.bytecode.data();
    const std::size_t size = program.bytecode.size();
    const std::vector<Raw> &raw = verified.code;
    const std::vector<int> &rawIndex = verified.indexAt;
    const int rawCount = int(raw.size());
    const std::size_t variablesNeeded = verified.variablesNeeded;

    // One entry more than there are instructions, because a jump may target the end of the
    // bytecode.
    std::vector<bool> isTarget(std::size_t(rawCount) + 1, false);
    for (const Raw &r : raw) {
        if (r.op == Opcode::Jump || r.op == Opcode::JumpIfFalse)
            isTarget[std::size_t(rawIndex[r.operand])] = true;
    }
    // True when instruction i exists and may be swallowed by a group that began before it. If a
    // jump landed on i, it would then have no decoded instruction to go to.
    const auto fusable = [&](int i) { return i < rawCount && !isTarget[std::size_t(i)]; };
    // A JumpIfFalse at i followed by a Pop, whose target is a Pop: both paths drop the tested
    // value, so the pair can pop first and jump past the target's Pop.
    const auto popBranch = [&](int i) -> int {
        if (!fusable(i) || !fusable(i + 1) || raw[std::size_t(i)].op != Opcode::JumpIfFalse
            || raw[std::size_t(i + 1)].op != Opcode::Pop)
            return -1;
        const int target = rawIndex[raw[std::size_t(i)].operand];
        if (target >= rawCount || raw[std::size_t(target)].op != Opcode::Pop)
            return -1;
        // The target's Pop is marked as a jump target and no group starts with a Pop, so it is
        // emitted alone, and target + 1 begins an instruction or is the end.
        return target + 1;
    };

    auto decoded = std::make_shared<DecodedProgram>();
    decoded->variablesNeeded = variablesNeeded;
    decoded->localCount = program.localCount;
    // Addresses and lengths only, which tie the result to these very buffers. A copied program has
    // buffers of its own and does not match them.
    decoded->sourceCode = code;
    decoded->sourceSize = size;
    decoded->sourcePool = program.constantPool.data();
    decoded->sourcePoolSize = program.constantPool.size();

    // Stays -1 for swallowed instructions, which is how the patching loop notices a jump into a
    // group.
    std::vector<int> newIndex(std::size_t(rawCount) + 1, -1);
    std::vector<int> rawTarget; // per decoded instruction: raw index jumped to, or -1
    const auto emit = [&](int first, DecodedInstruction ins, int target) {
        newIndex[std::size_t(first)] = int(decoded->code.size());
        decoded->code.push_back(ins);
        rawTarget.push_back(target);
    };

    for (int i = 0; i < rawCount;) {
        const Raw &r = raw[std::size_t(i)];
        DecodedInstruction ins;
        ins.index = r.operand;
        ins.slot = r.slot;
        ins.argc = r.argc;

        if (r.op == Opcode::Const && fusable(i + 1)
            && raw[std::size_t(i + 1)].op == Opcode::CallStateful
            && raw[std::size_t(i + 1)].operand == builtin::FilterLowPass
            && raw[std::size_t(i + 1)].argc == 2) {
            // The constant is the top argument, so the filter's input stays on the stack and the
            // time constant is worked out once, here.
            ins.op = OpLowPassK;
            ins.constant = lowPassTimeConstant(program.constantPool[r.operand]);
            ins.slot = raw[std::size_t(i + 1)].slot;
            emit(i, ins, -1);
            i += 2;
            continue;
        }
        // Input op constant, input op input: one push instead of two, unless the comparison
        // would rather decide a branch.
        if (r.op == Opcode::LoadVar && fusable(i + 1) && fusable(i + 2)
            && (raw[std::size_t(i + 1)].op == Opcode::Const
                || raw[std::size_t(i + 1)].op == Opcode::LoadVar)
            && isBinary(raw[std::size_t(i + 2)].op)
            && !(isCompare(raw[std::size_t(i + 2)].op) && popBranch(i + 3) >= 0)) {
            // index already holds the first input, so a second input goes into slot, which is
            // otherwise for stateful calls.
            const Raw &second = raw[std::size_t(i + 1)];
            const bool constant = second.op == Opcode::Const;
            if (constant)
                ins.constant = program.constantPool[second.operand];
            else
                ins.slot = second.operand;
            // Each binary operation has five forms in a row: stack, K, V, VK, VV. Sub of an input
            // and a constant is OpAdd + 5 * 1 + 3, which is OpSubVK.
            ins.op = std::uint8_t(OpAdd + 5 * binaryIndex(raw[std::size_t(i + 2)].op)
                                  + (constant ? 3 : 4));
            emit(i, ins, -1);
            i += 3;
            continue;
        }
        if ((r.op == Opcode::Const || r.op == Opcode::LoadVar) && fusable(i + 1)
            && isBinary(raw[std::size_t(i + 1)].op)) {
            const Opcode binary = raw[std::size_t(i + 1)].op;
            const bool constant = r.op == Opcode::Const;
            if (constant)
                ins.constant = program.constantPool[r.operand];
            // A comparison held back from the three-way fusion above ends up here: LoadVar, Const,
            // Lt, JumpIfFalse, Pop becomes OpLoadVar and then OpBranchLtK.
            const int branchTarget = isCompare(binary) ? popBranch(i + 2) : -1;
            if (branchTarget >= 0) {
                // Three forms per comparison: stack, K, V. Lt against a constant is OpBranchEq + 3
                // * 2 + 1.
                ins.op = std::uint8_t(OpBranchEq + 3 * compareIndex(binary) + (constant ? 1 : 2));
                emit(i, ins, branchTarget);
                i += 4;
            } else {
                ins.op = std::uint8_t(OpAdd + 5 * binaryIndex(binary) + (constant ? 1 : 2));
                emit(i, ins, -1);
                i += 2;
            }
            continue;
        }
        // Both operands are already on the stack, so only the comparison, JumpIfFalse and Pop
        // merge.
        if (isCompare(r.op)) {
            const int branchTarget = popBranch(i + 1);
            if (branchTarget >= 0) {
                ins.op = std::uint8_t(OpBranchEq + 3 * compareIndex(r.op));
                emit(i, ins, branchTarget);
                i += 3;
                continue;
            }
        }
        if (r.op == Opcode::JumpIfFalse) {
            const int branchTarget = popBranch(i);
            if (branchTarget >= 0) {
                ins.op = OpJumpIfFalsePop;
                emit(i, ins, branchTarget);
                i += 2;
                continue;
            }
        }

        int target = -1;
        switch (r.op) {
        case Opcode::Const:
            ins.op = OpConst;
            ins.constant = program.constantPool[r.operand];
            break;
        case Opcode::LoadVar:
            ins.op = OpLoadVar;
            break;
        case Opcode::LoadLocal:
            ins.op = OpLoadLocal;
            break;
        case Opcode::StoreLocal:
            ins.op = OpStoreLocal;
            break;
        case Opcode::TimeDelta:
            ins.op = OpTimeDelta;
            break;
        case Opcode::TotalTime:
            ins.op = OpTotalTime;
            break;
        case Opcode::PreviousResult:
            ins.op = OpPreviousResult;
            break;
        case Opcode::Neg:
            ins.op = OpNeg;
            break;
        case Opcode::Not:
            ins.op = OpNot;
            break;
        case Opcode::Pop:
            ins.op = OpPop;
            break;
        case Opcode::Jump:
            ins.op = OpJump;
            target = rawIndex[r.operand];
            break;
        case Opcode::JumpIfFalse:
            ins.op = OpJumpIfFalse;
            target = rawIndex[r.operand];
            break;
        case Opcode::CallPure:
            ins.op = OpCallPure;
            if (r.argc == 1) {
                // Only ids listed in ZK_UNARY_CALLS get an operation of their own; others keep
                // OpCallPure with the id in index.
                switch (r.operand) {
#define ZK_DECODE_UNARY(name, fn)                                                                  \
    case builtin::Math##name:                                                                      \
        ins.op = OpCall##name;                                                                     \
        break;
                    ZK_UNARY_CALLS(ZK_DECODE_UNARY)
#undef ZK_DECODE_UNARY
                default:
                    break;
                }
            }
            break;
        case Opcode::CallStateful:
            ins.op = OpCallStateful;
            break;
        case Opcode::CallTimed:
            ins.op = OpCallTimed;
            break;
        default:
            // The verifier admits known opcodes only, and those not named above are the binary
            // ones, here with both operands on the stack.
            ins.op = std::uint8_t(OpAdd + 5 * binaryIndex(r.op));
            break;
        }
        emit(i, ins, target);
        ++i;
    }
    // Gives jumps to the end a place to go: the OpReturn added next.
    newIndex[std::size_t(rawCount)] = int(decoded->code.size());
    decoded->code.push_back(DecodedInstruction { OpReturn });
    rawTarget.push_back(-1);

    // Targets are filled in last because jumps go forward, so their destinations had no decoded
    // index when they were emitted.
    for (std::size_t k = 0; k < decoded->code.size(); ++k) {
        if (rawTarget[k] < 0)
            continue;
        const int target = newIndex[std::size_t(rawTarget[k])];
        if (target < 0)
            return nullptr; // a jump into a fused group; cannot happen with the checks above
        decoded->code[k].target = std::uint32_t(target);
    }
    for (const DecodedInstruction &ins : decoded->code) {
        const std::uint8_t op = ins.op;
        // Relies on the order of DecodedOp: the first range spans the builtin calls, OpLowPassK
        // included, and the second all forms of Mod and Pow.
        if ((op >= OpCallPure && op < OpAdd) || (op >= OpMod && op < OpAnd))
            decoded->callsOut = true;
    }
    return decoded;
}

} // namespace zk::expr
