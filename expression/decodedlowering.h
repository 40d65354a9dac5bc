#pragma once

#include "bytecodeverifier.h"
#include "compiledprogram.h"
#include "decodedprogram.h"

#include <memory>

namespace zk::expr {

// The decoded form of verified bytecode: operands read, constants looked up, jump targets turned
// into instruction indices, and neighbouring instructions fused where no jump lands between them.
// Null only for a jump into a fused group, which the verifier's checks rule out.
std::shared_ptr<const DecodedProgram> lowerProgram(const CompiledProgram &program,
                                                   const VerifiedProgram &verified);

} // namespace zk::expr
