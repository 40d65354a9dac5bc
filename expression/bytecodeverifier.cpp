/*
 * Follows bytecode from offset 0 along every path a run could take, without computing values, and
 * accepts it only if stack depth, operands and jumps hold on all of them. A work list carries
 * pairs of byte offset and stack depth, and each instruction checked queues its successors. A
 * second pass takes the reached offsets in ascending order, refuses overlaps, and builds the
 * instruction list and the offset-to-index table that the lowering reads.
 */
#include "bytecodeverifier.h"

#include "builtincatalogue.h"
#include "decodedprogram.h"
#include "statefulslotcounts.h"

#include <algorithm>
#include <utility>

namespace zk::expr {

namespace {

using Raw = VerifiedInstruction;

std::uint16_t read16(const std::uint8_t *p)
{
    // Put together byte by byte because operands are unaligned: bytes 0x2C, 0x01 give 0x012C, or
    // 300.
    return std::uint16_t(p[0] | (p[1] << 8));
}

} // namespace

std::optional<VerifiedProgram> verifyProgram(const CompiledProgram &program)
{
    const std::uint8_t *const code = program.bytecode.data();
    const std::size_t size = program.bytecode.size();
    if (size == 0 || program.localCount > decodedLocalLimit)
        return std::nullopt;

    // Stack depth before each reachable instruction; every path must agree on it.
    std::vector<int> depthAt(size + 1, -1);
    // Starts at offset 0 with an empty stack. An offset can be queued more than once, as where two
    // branches meet, but is decoded only the first time.
    std::vector<std::pair<std::size_t, int>> work { { 0, 0 } };
    std::size_t variablesNeeded = 0;
    const auto reach = [&](std::size_t offset, int depth) { work.emplace_back(offset, depth); };
    while (!work.empty()) {
        const auto [offset, depth] = work.back();
        work.pop_back();
        if (offset == size) {
            if (depth < 1)
                return std::nullopt; // would end with an empty stack
            continue;
        }
        // A second arrival only has to match the recorded depth; its successors were queued the
        // first time.
        if (depthAt[offset] >= 0) {
            if (depthAt[offset] != depth)
                return std::nullopt;
            continue;
        }
        depthAt[offset] = depth;
        const std::uint8_t byte = code[offset];
        if (byte < firstOpcode || byte > lastOpcode)
            return std::nullopt;
        const Opcode op = Opcode(byte);
        // next may equal size, since running off the end is the normal return, but an operand must
        // not be cut short.
        const std::size_t next = offset + 1 + operandBytes(op);
        if (next > size)
            return std::nullopt;
        const std::uint8_t *operands = code + offset + 1;
        int pops = 0;
        int pushes = 0;
        switch (op) {
        case Opcode::Const:
            if (read16(operands) >= program.constantPool.size())
                return std::nullopt;
            pushes = 1;
            break;
        case Opcode::LoadVar:
            // An input index is recorded, not refused here: reading index 4 raises the need to 5
            // values.
            variablesNeeded = std::max(variablesNeeded, std::size_t(read16(operands)) + 1);
            pushes = 1;
            break;
        case Opcode::LoadLocal:
            if (read16(operands) >= program.localCount)
                return std::nullopt;
            pushes = 1;
            break;
        case Opcode::StoreLocal:
            if (read16(operands) >= program.localCount)
                return std::nullopt;
            pops = 1;
            break;
        case Opcode::TimeDelta:
        case Opcode::TotalTime:
        case Opcode::PreviousResult:
            pushes = 1;
            break;
        case Opcode::Neg:
        case Opcode::Not:
            pops = pushes = 1;
            break;
        case Opcode::Pop:
            pops = 1;
            break;
        case Opcode::Jump:
        case Opcode::JumpIfFalse: {
            const std::size_t target = read16(operands);
            // A target equal to size is allowed and means return. One that points into the jump's
            // own operands passes here and is refused later, at the latest by the overlap check.
            if (target > size || target <= offset)
                return std::nullopt; // only forward jumps, so that every run ends
            if (op == Opcode::JumpIfFalse) {
                if (depth < 1)
                    return std::nullopt;
                // The tested value stays on the stack on both ways out, so both successors get the
                // same depth.
                reach(next, depth);
            }
            reach(target, depth);
            continue;
        }
        case Opcode::CallPure:
        case Opcode::CallTimed:
        case Opcode::CallStateful: {
            const std::uint16_t id = read16(operands);
            const std::uint8_t argc = operands[op == Opcode::CallStateful ? 4 : 2];
            if (id >= builtinCount || argc < builtinInfo(id).minArgs)
                return std::nullopt;
            // A call of the wrong kind, or a slot the program's state does not have, fails at
            // run time; such programs stay on the checking machine.
            const BuiltinKind kind = op == Opcode::CallPure ? BuiltinKind::Pure
                : op == Opcode::CallTimed                   ? BuiltinKind::Timed
                                                            : BuiltinKind::Stateful;
            if (builtinInfo(id).kind != kind)
                return std::nullopt;
            if (op == Opcode::CallStateful) {
                // The negative test has to come first, as the kind is then used as an index into
                // slotCounts.
                const int slotKind = statefulSlotKind(id);
                if (slotKind < 0
                    || read16(operands + 2) >= program.slotCounts[std::size_t(slotKind)])
                    return std::nullopt;
            }
            pops = argc;
            pushes = 1;
            break;
        }
        default: // the two-operand instructions
            pops = 2;
            pushes = 1;
            break;
        }
        if (depth < pops)
            return std::nullopt;
        // With pops covered by depth this cannot go negative, so the cast below keeps its value. A
        // three-argument call at depth 4 leaves 4 - 3 + 1 = 2.
        const int after = depth - pops + pushes;
        if (std::size_t(after) > decodedStackLimit)
            return std::nullopt;
        reach(next, after);
    }

    // The reachable instructions in order; none may overlap another.
    std::vector<Raw> raw;
    std::vector<int> rawIndex(size + 1, -1);
    for (std::size_t offset = 0; offset < size; ++offset) {
        if (depthAt[offset] < 0)
            continue;
        if (!raw.empty()) {
            // Offsets ascend, so comparing with the previous instruction is enough. A Const at 0
            // fills bytes 0 to 2, so the next reachable offset must be 3 or more.
            const Raw &last = raw.back();
            if (offset < last.offset + 1 + operandBytes(last.op))
                return std::nullopt;
        }
        Raw r;
        r.offset = offset;
        r.op = Opcode(code[offset]);
        const std::uint8_t *operands = code + offset + 1;
        if (operandBytes(r.op) >= 2)
            r.operand = read16(operands);
        if (r.op == Opcode::CallStateful) {
            r.slot = read16(operands + 2);
            r.argc = operands[4];
        } else if (r.op == Opcode::CallPure || r.op == Opcode::CallTimed) {
            r.argc = operands[2];
        }
        rawIndex[offset] = int(raw.size());
        raw.push_back(r);
    }
    rawIndex[size] = int(raw.size()); // the end of the bytecode is the final return

    VerifiedProgram verified;
    verified.code = std::move(raw);
    verified.indexAt = std::move(rawIndex);
    verified.variablesNeeded = variablesNeeded;
    return verified;
}

} // namespace zk::expr
