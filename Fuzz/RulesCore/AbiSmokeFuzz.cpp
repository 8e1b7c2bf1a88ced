// Keeps the fuzz build alive while no reader harness exists; feeds nothing.
#include <RulesCore/qm_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return qm_core_abi_version() == 1 ? 0 : 1; }
