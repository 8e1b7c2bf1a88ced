#include <QMMediaTypes/QMFrameSignalEnums.h>
#include <RulesCore/qm_core_signal.h>

namespace {

template <class Enumeration>
std::optional<Enumeration> fromRawValue(std::uint32_t rawValue, std::uint32_t first, std::uint32_t last) {
    if (rawValue < first || rawValue > last) {
        return std::nullopt;
    }
    return static_cast<Enumeration>(rawValue);
}

} // namespace

std::optional<QMFrameSignalMatrix> QMFrameSignalMatrixFromRawValue(std::uint32_t rawValue) {
    return fromRawValue<QMFrameSignalMatrix>(rawValue, 0, 2);
}

std::optional<QMFrameSignalQuantizationRange>
QMFrameSignalQuantizationRangeFromRawValue(std::uint32_t rawValue) {
    return fromRawValue<QMFrameSignalQuantizationRange>(rawValue, 0, 2);
}

std::optional<QMFrameSignalRGBPrimaries> QMFrameSignalRGBPrimariesFromRawValue(std::uint32_t rawValue) {
    return fromRawValue<QMFrameSignalRGBPrimaries>(rawValue, 0, 4);
}

std::optional<QMFrameSignalRGBTransfer> QMFrameSignalRGBTransferFromRawValue(std::uint32_t rawValue) {
    return fromRawValue<QMFrameSignalRGBTransfer>(rawValue, 0, 3);
}

std::optional<QMFrameSignalPixelDisposition>
QMFrameSignalPixelDispositionFromRawValue(std::uint32_t rawValue) {
    return fromRawValue<QMFrameSignalPixelDisposition>(rawValue, 1, 2);
}

std::uint32_t QMFrameSignalPackedYUVShaderValue(QMFrameSignalQuantizationRange range) {
    return qm_core_cv_packed_yuv_shader_value(QMFrameSignalRawValue(range));
}

std::string_view QMFrameSignalAlternateAuthorityRawValue(QMFrameSignalAlternateAuthority authority) {
    switch (authority) {
    case QMFrameSignalAlternateAuthority::iccProfile:
        return "iccProfile";
    case QMFrameSignalAlternateAuthority::gammaLevel:
        return "gammaLevel";
    case QMFrameSignalAlternateAuthority::masteringDisplay:
        return "masteringDisplay";
    case QMFrameSignalAlternateAuthority::contentLightLevel:
        return "contentLightLevel";
    case QMFrameSignalAlternateAuthority::logTransferFunction:
        return "logTransferFunction";
    }
    return {};
}
