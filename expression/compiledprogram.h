#pragma once

#include "statefulslotcounts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zk::expr {

struct DecodedProgram;

// The compiled form of one maths expression, as the machine runs it.
struct CompiledProgram
{
    // What every run reads comes first, so that it shares one cache line: the machine checks
    // that the decoded form still belongs to these vectors before running it.
    std::vector<std::uint8_t> bytecode;
    std::vector<double> constantPool;
    std::uint16_t localCount = 0;
    // Made by the compiler: the same program checked and decoded once, which the machine runs
    // instead while it still belongs to these vectors. Code that edits a compiled program's
    // bytes or constants in place must drop it.
    std::shared_ptr<const DecodedProgram> decoded;
    StatefulSlotCounts slotCounts;
    std::unordered_map<std::string, std::uint16_t> variableIndex;

    CompiledProgram() = default;
    CompiledProgram(const CompiledProgram &) = default;
    CompiledProgram &operator=(const CompiledProgram &) = default;

    // A moved-from program is empty again, counters and local count included.
    CompiledProgram(CompiledProgram &&other) noexcept { *this = std::move(other); }
    CompiledProgram &operator=(CompiledProgram &&other) noexcept
    {
        if (this != &other) {
            bytecode = std::exchange(other.bytecode, {});
            constantPool = std::exchange(other.constantPool, {});
            localCount = std::exchange(other.localCount, std::uint16_t(0));
            decoded = std::exchange(other.decoded, {});
            slotCounts = std::exchange(other.slotCounts, {});
            variableIndex = std::exchange(other.variableIndex, {});
        }
        return *this;
    }
};

} // namespace zk::expr
