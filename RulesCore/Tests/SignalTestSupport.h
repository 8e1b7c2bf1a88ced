#pragma once
// Building, comparing and printing colour signal receipts in the signal, VPID and AJA tests.

#include <RulesCore/qm_core.h>
#include <cstdint>
#include <ostream>

inline bool operator==(const QMCoreSignalReceipt& a, const QMCoreSignalReceipt& b) {
    return a.sourceTransfer == b.sourceTransfer && a.sourceColorimetry == b.sourceColorimetry &&
           a.sourceRange == b.sourceRange && a.effectiveTransfer == b.effectiveTransfer &&
           a.effectiveColorimetry == b.effectiveColorimetry && a.effectiveRange == b.effectiveRange &&
           a.sourceProvenance == b.sourceProvenance && a.effectiveProvenance == b.effectiveProvenance &&
           a.declarationProvenance == b.declarationProvenance && a.pixelDisposition == b.pixelDisposition &&
           a.frameExact == b.frameExact && a.valid == b.valid && a.observedInvalid == b.observedInvalid &&
           a.registerDeclaration == b.registerDeclaration;
}

inline void PrintTo(const QMCoreSignalReceipt& r, std::ostream* os) {
    *os << "{source (" << r.sourceTransfer << "," << r.sourceColorimetry << "," << r.sourceRange
        << ") effective (" << r.effectiveTransfer << "," << r.effectiveColorimetry << "," << r.effectiveRange
        << ") s=" << r.sourceProvenance << " e=" << r.effectiveProvenance << " d=" << r.declarationProvenance
        << " disp=" << r.pixelDisposition << " exact=" << r.frameExact << " valid=" << r.valid
        << " invalid=" << r.observedInvalid << " reg=" << r.registerDeclaration << "}";
}

inline bool operator==(const QMCoreCVSignalContract& a, const QMCoreCVSignalContract& b) {
    return a.resolved == b.resolved && a.colorSpace == b.colorSpace && a.matrix == b.matrix &&
           a.range == b.range && a.primaries == b.primaries && a.transfer == b.transfer &&
           a.disposition == b.disposition && a.explicitRange == b.explicitRange;
}

inline void PrintTo(const QMCoreCVSignalContract& c, std::ostream* os) {
    *os << "{resolved=" << c.resolved << " space=" << c.colorSpace << " matrix=" << c.matrix
        << " range=" << c.range << " primaries=" << c.primaries << " transfer=" << c.transfer
        << " disposition=" << c.disposition << " explicit=" << c.explicitRange << "}";
}

// The 64-bit description argument: transfer in the low word, colorimetry in the high word.
inline std::uint64_t packedDescription(std::uint32_t transfer, std::uint32_t colorimetry) {
    return (static_cast<std::uint64_t>(colorimetry) << 32) | transfer;
}

// A receipt written field by field; starts all zero.
class Receipt {
public:
    Receipt& source(std::uint32_t transfer, std::uint32_t colorimetry, std::uint32_t range) {
        r_.sourceTransfer = transfer;
        r_.sourceColorimetry = colorimetry;
        r_.sourceRange = range;
        return *this;
    }
    Receipt& effective(std::uint32_t transfer, std::uint32_t colorimetry, std::uint32_t range) {
        r_.effectiveTransfer = transfer;
        r_.effectiveColorimetry = colorimetry;
        r_.effectiveRange = range;
        return *this;
    }
    // Source and effective the same description.
    Receipt& both(std::uint32_t transfer, std::uint32_t colorimetry, std::uint32_t range) {
        return source(transfer, colorimetry, range).effective(transfer, colorimetry, range);
    }
    Receipt& provenance(std::uint32_t source, std::uint32_t effective) {
        r_.sourceProvenance = source;
        r_.effectiveProvenance = effective;
        return *this;
    }
    Receipt& declaration(std::uint32_t d) {
        r_.declarationProvenance = d;
        return *this;
    }
    Receipt& disposition(std::uint32_t d) {
        r_.pixelDisposition = d;
        return *this;
    }
    Receipt& exact(std::uint32_t value = 1) {
        r_.frameExact = value;
        return *this;
    }
    Receipt& valid(std::uint32_t value = 1) {
        r_.valid = value;
        return *this;
    }
    Receipt& invalidReason(std::uint32_t reason) {
        r_.observedInvalid = reason;
        return *this;
    }
    Receipt& registerDeclaration(std::uint32_t setting) {
        r_.registerDeclaration = setting;
        return *this;
    }
    operator QMCoreSignalReceipt() const { return r_; }
    const QMCoreSignalReceipt* get() const { return &r_; }

private:
    QMCoreSignalReceipt r_{};
};

// A valid, preserved receipt of one provenance whose source and effective descriptions agree.
inline Receipt soundReceipt(std::uint32_t provenance, std::uint32_t transfer, std::uint32_t colorimetry,
                            std::uint32_t range, bool frameExact) {
    return Receipt()
        .both(transfer, colorimetry, range)
        .provenance(provenance, provenance)
        .disposition(1)
        .exact(frameExact ? 1 : 0)
        .valid();
}
