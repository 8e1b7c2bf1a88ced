#pragma once
// Writes a double with exactly three decimals, rounded exactly (ties to the even thousandth) from the
// stored binary value, as support tools compare these digits across machines: no locale, no grouping.
// NaN is written "NaN", infinities "inf" and "-inf"; a set sign bit writes "-".

#include "Shared/OutputWriter.h"

namespace qm_core_detail {

void putFixedThousandths(OutputWriter& writer, double value);

} // namespace qm_core_detail
