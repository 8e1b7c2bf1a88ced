#pragma once
// The rules of signal_policy that other rules reuse (the AJA host signal rules among them). Each
// takes and returns receipts by value, normalised; the exported qm_core_signal_ functions are thin
// doors onto these.

#include <RulesCore/qm_core_signal.h>
#include <cstdint>

namespace qm_core_detail::signal_policy {

bool has_declared_color_authority(const QMCoreSignalReceipt& receipt);
bool permits_rec709_processing(const QMCoreSignalReceipt& receipt);
bool accepts_output_default(const QMCoreSignalReceipt& receipt);

QMCoreSignalReceipt apply_default_interpretation(QMCoreSignalReceipt receipt,
                                                 std::uint32_t defaultInterpretation);
QMCoreSignalReceipt apply_interpretation(QMCoreSignalReceipt receipt, std::uint32_t interpretation);
QMCoreSignalReceipt stamp_program_out(QMCoreSignalReceipt receipt, bool interpretationApplied,
                                      std::uint32_t defaultInterpretation, std::uint32_t registerDeclaration);
QMCoreSignalReceipt receipt_for_preserved_pixels(QMCoreSignalReceipt receipt);

std::uint32_t register_color_output_policy(const QMCoreSignalReceipt& receipt);

} // namespace qm_core_detail::signal_policy
