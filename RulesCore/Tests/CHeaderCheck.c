/* Compiled as C11: the public interface must stay plain C. */
#include <RulesCore/qm_core.h>

int32_t qm_core_c_header_check(void) { return qm_core_abi_version(); }
