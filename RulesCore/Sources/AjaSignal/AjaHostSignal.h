#pragma once
// The rules of aja_host_signal that its exported functions share: the admission of a host frame by
// its receipt and the preserved HDR test. Receipts are taken normalised.

#include <RulesCore/qm_core_signal.h>
#include <cstdint>

namespace qm_core_detail::aja_host_signal {

std::uint32_t admission_for_receipt(const QMCoreSignalReceipt& receipt, bool applicable);
bool receipt_is_preserved_hdr(const QMCoreSignalReceipt& receipt, bool applicable);

} // namespace qm_core_detail::aja_host_signal
