#include <RulesCore/qm_core.h>

extern "C" int32_t qm_core_abi_version(void) {
    return 1;
}
