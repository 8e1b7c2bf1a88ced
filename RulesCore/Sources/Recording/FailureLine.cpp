// The recording failure line. Support reads these lines across machines, so every key, name and number
// format here is fixed; change none of them.

#include "Recording/FixedThousandths.h"
#include "Shared/Utf8.h"
#include "Shared/OutputWriter.h"

#include <RulesCore/qm_core_recording.h>
#include <cstring>

namespace {

using qm_core_detail::OutputWriter;

// The text leaves room for the zero byte that always follows it.
constexpr std::size_t maximumLineLength = QM_CORE_RECORDING_FAILURE_LINE_CAPACITY - 1;

const char* stageName(uint32_t stage) {
    switch (stage) {
    case 1:
        return "start";
    case 2:
        return "conversionTransfer";
    case 3:
        return "resize";
    case 4:
        return "encode";
    case 5:
        return "append";
    case 6:
        return "finalize";
    case 7:
        return "publish";
    default:
        return nullptr;
    }
}

const char* operationName(uint32_t operation) {
    switch (operation) {
    case 1:
    case 7:
        return "append";
    case 2:
    case 4:
    case 5:
        return "conversionTransfer";
    case 3:
        return "resize";
    default:
        return "unknown";
    }
}

const char* pathName(uint32_t path, bool resize) {
    if (resize) {
        switch (path) {
        case 1:
            return "vt-resize";
        case 3:
            return "metal-wide-vt-resize";
        default:
            return "resize-exhausted";
        }
    }
    switch (path) {
    case 1:
        return "vt";
    case 2:
        return "direct-v210";
    case 3:
        return "metal";
    default:
        return "unknown";
    }
}

const char* colourEvidenceName(uint32_t evidence) {
    switch (evidence) {
    case QM_CORE_RECORDING_COLOR_EVIDENCE_INPUT:
        return "input";
    case QM_CORE_RECORDING_COLOR_EVIDENCE_LAST_ENCODED:
        return "last-encoded";
    default:
        return "unknown";
    }
}

// A text field up to its first zero byte or its size; empty or malformed text is "unknown", and the
// line stays one line: tabs and line breaks become spaces.
template <std::size_t Size> void putTextField(OutputWriter& writer, const char (&field)[Size]) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(field);
    std::size_t length = 0;
    while (length < Size && bytes[length] != 0) {
        ++length;
    }
    if (length == 0 || !qm_core_detail::isStrictUtf8(bytes, length)) {
        writer.putText("unknown");
        return;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t byte = bytes[i];
        writer.put(byte == '\t' || byte == '\n' || byte == '\r' ? static_cast<std::uint8_t>(' ') : byte);
    }
}

void putHex8(OutputWriter& writer, uint32_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    for (int shift = 28; shift >= 0; shift -= 4) {
        writer.put(static_cast<std::uint8_t>(digits[(value >> shift) & 0xF]));
    }
}

void putSize(OutputWriter& writer, uint32_t width, uint32_t height) {
    writer.putUnsigned(width);
    writer.put('x');
    writer.putUnsigned(height);
}

void putKey(OutputWriter& writer, const char* key) {
    writer.put(' ');
    writer.putText(key);
}

void writeLine(OutputWriter& writer, const QMCoreRecordingFailureFacts& facts) {
    writer.putText("[QM_RECORDING_CAUSE] disposition=");
    const char* stage = stageName(facts.stage);
    writer.putText(stage != nullptr ? stage : operationName(facts.disposition));

    putKey(writer, "path=");
    writer.putText(pathName(facts.pixelPath, facts.resizePath != 0));
    putKey(writer, "domain=");
    putTextField(writer, facts.errorDomain);
    putKey(writer, "code=");
    if (facts.errorPresent != 0) {
        writer.putSigned(facts.errorCode);
    } else {
        writer.putText("unknown");
    }
    putKey(writer, "streak=");
    writer.putUnsigned(facts.failureOrdinal);
    putKey(writer, "cv=");
    putHex8(writer, facts.pixelFormat);
    putKey(writer, "codec=");
    putHex8(writer, facts.codecFourCC);
    putKey(writer, "output=");
    putSize(writer, facts.outputWidth, facts.outputHeight);
    putKey(writer, "source=");
    putSize(writer, facts.sourceWidth, facts.sourceHeight);
    putKey(writer, "fps=");
    qm_core_detail::putFixedThousandths(writer, facts.frameRate);
    putKey(writer, "appended=");
    writer.putUnsigned(facts.videoFramesAppended);
    putKey(writer, "mode=");
    writer.putText(facts.growing != 0 ? "Growing MOV" : "None");
    putKey(writer, "expected=");
    putTextField(writer, facts.expectedPrimaries);
    writer.put('/');
    putTextField(writer, facts.expectedTransfer);
    writer.put('/');
    putTextField(writer, facts.expectedMatrix);
    putKey(writer, "observed=");
    putTextField(writer, facts.observedPrimaries);
    writer.put('/');
    putTextField(writer, facts.observedTransfer);
    writer.put('/');
    putTextField(writer, facts.observedMatrix);
    putKey(writer, "colorEvidence=");
    writer.putText(colourEvidenceName(facts.signalSource));
    putKey(writer, "macOS=");
    putTextField(writer, facts.osVersion);
    putKey(writer, "model=");
    putTextField(writer, facts.hardwareModel);
    putKey(writer, "PVF=");
    putTextField(writer, facts.codecPlugin);
    putKey(writer, "AJA=");
    putTextField(writer, facts.cause);
    putKey(writer, "connection=");
    putTextField(writer, facts.detail);
}

} // namespace

extern "C" qm_core_bool qm_core_recording_failure_line(const QMCoreRecordingFailureFacts* facts,
                                                       QMCoreRecordingFailureLine* output) {
    if (facts == nullptr || output == nullptr) {
        return 0;
    }
    std::memset(output, 0, sizeof *output);
    OutputWriter writer(reinterpret_cast<std::uint8_t*>(output->text), maximumLineLength);
    writeLine(writer, *facts);
    const std::size_t length = writer.position() < maximumLineLength ? writer.position() : maximumLineLength;
    output->length = static_cast<uint32_t>(length);
    return 1;
}
