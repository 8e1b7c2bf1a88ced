#pragma once
// How the frame signal contract reads a buffer's colour evidence and turns it into the rules
// core's codes. The platform switches stand for what the running platform knows; production code
// passes QMFrameSignalPlatform::current(), tests pass others.

#include <QMMediaTypes/QMCoreVideoFrameSignalContract.h>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct QMFrameSignalPlatform {
    // The CoreMedia 709 colour space name counts as ITU-R 709 where the platform knows it.
    bool recognizesCoreMedia709Name = true;
    // The log transfer function attachment exists (and then is an interpretive colour authority).
    bool hasLogTransferFunctionAttachment = true;

    static QMFrameSignalPlatform current() { return {}; }
};

namespace qm_frame_signal_detail {

using Contract = QMCoreVideoFrameSignalContract;

// A read of an attachment that should hold text.
struct TextAttachment {
    enum class State { absent, text, wrongType };
    State state = State::absent;
    std::string text;

    bool present() const { return state != State::absent; }
    std::optional<std::string_view> value() const {
        return state == State::text ? std::optional<std::string_view>(text) : std::nullopt;
    }
};
TextAttachment readTextAttachment(const QMPixelBuffer& buffer, std::string_view key);

// A read of the colour space attachment.
struct ColorSpaceAttachment {
    enum class State { absent, named, unnamed, wrongType };
    State state = State::absent;
    std::string name;
};
ColorSpaceAttachment readColorSpaceAttachment(const QMPixelBuffer& buffer);

// ICC profile, gamma level or (where the platform has it) a log transfer function is attached.
bool hasUnsupportedInterpretiveColorAuthority(const QMPixelBuffer& buffer,
                                              const QMFrameSignalPlatform& platform);
// The first attached authority of: ICC profile, gamma level, mastering display, content light
// level, log transfer function (where the platform has it).
std::optional<QMFrameSignalAlternateAuthority>
unsupportedAlternateColorAuthority(const QMPixelBuffer& buffer, const QMFrameSignalPlatform& platform);

// Tag code tables: a tag's code is its position plus one.
extern const std::array<std::string_view, 5> corePrimariesNames;
extern const std::array<std::string_view, 5> coreTransferNames;
extern const std::array<std::string_view, 3> coreMatrixNames;

// 0 for an absent tag, position + 1 for a tag in the table, -1 for any other text.
std::int32_t coreNameCode(std::optional<std::string_view> tag, std::span<const std::string_view> table);
// 0 absent, 1 ITU-R 709 (or CoreMedia 709 where recognised), 2 ITU-R 2020, 3 ITU-R 2100 PQ,
// 4 ITU-R 2100 HLG, 5 Display P3, -1 any other name.
std::int32_t coreCGCode(std::optional<std::string_view> name, const QMFrameSignalPlatform& platform);
std::uint32_t pixelFormatClass(std::uint32_t pixelFormat);

// Signed decimal 64-bit integer: an optional '+' or '-', then digits only; no overflow.
std::optional<std::int64_t> parseSignedDecimal(std::string_view text);
// Splits at every ':' and keeps empty pieces.
std::vector<std::string_view> splitPieces(std::string_view text);

std::optional<Contract> resolveEvidence(std::optional<std::string_view> encodedReceipt,
                                        std::optional<std::string_view> cgColorSpaceName,
                                        std::optional<std::string_view> primaries,
                                        std::optional<std::string_view> transfer,
                                        std::optional<std::string_view> matrix, std::uint32_t pixelFormat,
                                        const QMFrameSignalPlatform& platform);
std::optional<Contract> resolveBuffer(const QMPixelBuffer& buffer, const QMFrameSignalPlatform& platform);

std::optional<Contract::PreviewMonitoringResolution>
resolveForPreviewMonitoring(const QMPixelBuffer& buffer, std::int64_t expectedAJADeviceID,
                            const QMFrameSignalPlatform& platform);

bool cgColorSpaceIsAbsentOrMatches(const QMPixelBuffer& buffer, const std::optional<Contract>& contract,
                                   QMFrameSignalSDRConversionInputBreadth breadth,
                                   const QMFrameSignalPlatform& platform);
Contract::Rec709SDRConversionInputDecision
conversionInputDecision(const QMPixelBuffer& buffer, bool collectDiagnosticDetail,
                        QMFrameSignalSDRConversionInputBreadth breadth,
                        const QMFrameSignalPlatform& platform);

bool hasCompleteCanonicalRec709SDRAuthority(const QMPixelBuffer& buffer,
                                            const QMFrameSignalPlatform& platform);
std::optional<Contract> resolveProcessedRec709SDRFullRangeBGRA(const QMPixelBuffer& buffer,
                                                               const QMFrameSignalPlatform& platform);
bool applyProcessedRec709SDRFullRange(QMPixelBuffer& buffer, const QMFrameSignalPlatform& platform);

} // namespace qm_frame_signal_detail
