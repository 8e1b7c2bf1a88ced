#pragma once
// The text operations behind qm_core_naming_text. Each writes its output through the writer and
// answers false when it refuses its input.

#include "Naming/Writer.h"

#include <cstddef>
#include <cstdint>

namespace qm_core_detail::naming_rules {

struct OperationInput {
    const std::uint8_t* bytes;
    std::size_t length;
    std::int64_t a;
    std::int64_t b;
};

bool shortClipIdOperation(const OperationInput& input, Writer& writer);       // 1
bool clipIdentityPartOperation(const OperationInput& input, Writer& writer);  // 2
bool xmlTextOperation(const OperationInput& input, Writer& writer);           // 3
bool shotBumpOperation(const OperationInput& input, Writer& writer);          // 4
bool shotResetOperation(const OperationInput& input, Writer& writer);         // 5
bool lettersOperation(const OperationInput& input, Writer& writer);           // 6
bool timecodeTextOperation(const OperationInput& input, Writer& writer);      // 7
bool counterOperation(const OperationInput& input, Writer& writer);           // 8
bool reelBumpOperation(const OperationInput& input, Writer& writer);          // 9
bool templateTapeOperation(const OperationInput& input, Writer& writer);      // 10
bool paddedNumberOperation(const OperationInput& input, Writer& writer);      // 11
bool letterValueOperation(const OperationInput& input, Writer& writer);       // 12
bool innerTextOperation(const OperationInput& input, Writer& writer);         // 13
bool renderOperation(const OperationInput& input, Writer& writer);            // 14
bool placeholderOperation(const OperationInput& input, Writer& writer);       // 16
bool placeholderListOperation(const OperationInput& input, Writer& writer);   // 17
bool filenameClipNameOperation(const OperationInput& input, Writer& writer);  // 18
bool clipPolicyTwoOperation(const OperationInput& input, Writer& writer);     // 19
bool clipPolicyFourOperation(const OperationInput& input, Writer& writer);    // 20
bool filenameGraphemesOperation(const OperationInput& input, Writer& writer); // 21

} // namespace qm_core_detail::naming_rules
