// Rendering a filename template for one take: token by token from the render blob, either filling
// defaults (file names) or stopping at the first token that has no value (strict previews).

#include "Naming/Cursor.h"
#include "Naming/NamingOperations.h"
#include "Naming/NumberText.h"

#include <RulesCore/qm_core_naming.h>

namespace qm_core_detail::naming_rules {
namespace {

constexpr std::size_t kSlotCount = 18;
constexpr std::size_t kReelSlot = 5;
constexpr std::size_t kFirstTimecodeSlot = 14;

constexpr std::uint8_t kTakeKnown = 0x01;
constexpr std::uint8_t kCounterKnown = 0x02;
constexpr std::uint8_t kDestinationIndexKnown = 0x04;
constexpr std::uint8_t kClipNameGiven = 0x20;
constexpr std::uint8_t kReelKnown = 0x40;
constexpr std::uint8_t kRecordingNameKnown = 0x80;
constexpr std::uint8_t kCameraLabelKnown = 0x01;

struct RenderRequest {
    bool strict = false;
    std::uint8_t clipSlot = 0;
    std::uint8_t defaultFormat = 0;
    bool dateKnown = false;
    std::uint8_t presence = 0;
    std::uint8_t camera = 0;
    std::int64_t dateParts[7] = {};
    std::int64_t take = 0;
    std::int64_t counter = 0;
    std::int64_t destinationIndex = 0;
    TextField slots[kSlotCount];
    TextField scene;
    TextField shot;
    std::uint64_t tokenCount = 0;
    std::size_t tokensOffset = 0;
};

bool readRequest(const std::uint8_t* blob, std::size_t length, RenderRequest& request) {
    Cursor cursor(blob, length);
    std::uint8_t version = 0;
    std::uint8_t dateKnown = 0;
    if (!cursor.readByte(version) || version != 1 || !cursor.readFlag(request.strict) ||
        !cursor.readByte(request.clipSlot) || !cursor.readByte(request.defaultFormat) ||
        !cursor.readByte(dateKnown) || !cursor.readByte(request.presence) ||
        !cursor.readByte(request.camera) || !cursor.skip(2)) {
        return false;
    }
    request.dateKnown = dateKnown != 0;
    for (std::int64_t& part : request.dateParts) {
        if (!cursor.readI64(part)) {
            return false;
        }
    }
    if (!cursor.readI64(request.take) || !cursor.readI64(request.counter) ||
        !cursor.readI64(request.destinationIndex)) {
        return false;
    }
    for (TextField& slot : request.slots) {
        if (!cursor.readText(slot)) {
            return false;
        }
    }
    if (!cursor.readPresentText(request.scene) || !cursor.readPresentText(request.shot) ||
        !cursor.readCount(request.tokenCount, 8)) {
        return false;
    }
    // The whole token list must be readable before anything is rendered from it.
    request.tokensOffset = cursor.offset();
    for (std::uint64_t i = 0; i < request.tokenCount; ++i) {
        std::uint32_t code = 0;
        TextField text;
        if (!cursor.readU32(code) || !cursor.readText(text)) {
            return false;
        }
    }
    return true;
}

// Scene and shot numbers: an optional "+" and digits, or "-" and zeros only (zero); no other sign.
bool readWholeNumber(const TextField& text, std::int64_t& value) {
    if (!text.present || text.length == 0) {
        return false;
    }
    std::size_t index = 0;
    bool negative = false;
    if (text.bytes[0] == '+' || text.bytes[0] == '-') {
        negative = text.bytes[0] == '-';
        index = 1;
    }
    if (index == text.length) {
        return false;
    }
    std::int64_t result = 0;
    for (; index < text.length; ++index) {
        const std::uint8_t byte = text.bytes[index];
        if (byte < '0' || byte > '9') {
            return false;
        }
        if (__builtin_mul_overflow(result, 10, &result) ||
            __builtin_add_overflow(result, byte - '0', &result)) {
            return false;
        }
    }
    if (negative && result != 0) {
        return false;
    }
    value = result;
    return true;
}

std::int64_t sceneWidth(std::uint8_t defaultFormat) {
    if (defaultFormat >= 1 && defaultFormat <= 5) {
        return defaultFormat;
    }
    return defaultFormat == 6 ? 1 : 2;
}

enum class TokenResult { written, unresolved, refused };

// The value slot a token reads, or -1 for kinds that read none; refuses a timecode format above 3.
int slotOf(std::uint32_t kind, std::uint32_t parameter, const RenderRequest& request, bool& refused) {
    refused = false;
    if (kind == QM_CORE_TOKEN_TIMECODE) {
        refused = parameter > 3;
        return static_cast<int>(kFirstTimecodeSlot + parameter);
    }
    if (kind >= QM_CORE_TOKEN_SOURCE_NAME && kind <= QM_CORE_TOKEN_SHOT) {
        return static_cast<int>(kind - QM_CORE_TOKEN_SOURCE_NAME);
    }
    switch (kind) {
    case QM_CORE_TOKEN_CAMERA_LABEL:
        return 9;
    case QM_CORE_TOKEN_EPISODE:
        return 10;
    case QM_CORE_TOKEN_CLIP_NAME:
        return request.strict || request.clipSlot == 0 ? 11 : 12;
    case QM_CORE_TOKEN_LENS_FOCAL:
        return 13;
    default:
        return -1;
    }
}

TokenResult renderSlotToken(std::uint32_t kind, const TextField& slot, const RenderRequest& request,
                            Writer& writer) {
    if (!slot.present) {
        if (request.strict) {
            return TokenResult::unresolved;
        }
        return kind == QM_CORE_TOKEN_LENS_FOCAL ? TokenResult::written : TokenResult::refused;
    }
    if (request.strict && slot.length == 0) {
        return TokenResult::unresolved;
    }
    if (!request.strict) {
        if (kind == QM_CORE_TOKEN_RECORDING_NAME && (request.presence & kRecordingNameKnown) == 0) {
            writer.putText("Untitled");
            return TokenResult::written;
        }
        if (kind == QM_CORE_TOKEN_CAMERA_LABEL && (request.camera & kCameraLabelKnown) == 0) {
            writer.putText("A");
            return TokenResult::written;
        }
        if (kind == QM_CORE_TOKEN_CLIP_NAME && (request.presence & kClipNameGiven) == 0) {
            // No camera clip name: one in the camera's own style, from the reel and the counter.
            if ((request.presence & kReelKnown) != 0) {
                const TextField& reel = request.slots[kReelSlot];
                if (!reel.present) {
                    return TokenResult::refused;
                }
                writer.put(reel.bytes, reel.length);
            } else {
                writer.putText("A001");
            }
            writer.put('C');
            writePadded(writer, request.counter, 3);
            return TokenResult::written;
        }
    }
    if (kind == QM_CORE_TOKEN_SCENE || kind == QM_CORE_TOKEN_SHOT) {
        std::int64_t number = 0;
        if (readWholeNumber(kind == QM_CORE_TOKEN_SCENE ? request.scene : request.shot, number)) {
            writePadded(writer, number, sceneWidth(request.defaultFormat));
            return TokenResult::written;
        }
    }
    writer.put(slot.bytes, slot.length);
    return TokenResult::written;
}

TokenResult renderToken(std::uint32_t code, const TextField& text, const RenderRequest& request,
                        Writer& writer) {
    const std::uint32_t kind = code & 0xFFu;
    const std::uint32_t parameter = (code >> 8) & 0xFFu;
    if (kind >= QM_CORE_TOKEN_YEAR && kind <= QM_CORE_TOKEN_SECOND) {
        if (request.strict && !request.dateKnown) {
            return TokenResult::unresolved;
        }
        writePadded(writer, request.dateParts[kind - QM_CORE_TOKEN_YEAR], kind == QM_CORE_TOKEN_YEAR ? 4 : 2);
        return TokenResult::written;
    }
    switch (kind) {
    case QM_CORE_TOKEN_TAKE:
        if (request.strict && (request.presence & kTakeKnown) == 0) {
            return TokenResult::unresolved;
        }
        writeCounter(writer, request.take, parameter, request.defaultFormat);
        return TokenResult::written;
    case QM_CORE_TOKEN_COUNTER:
        if (request.strict && (request.presence & kCounterKnown) == 0) {
            return TokenResult::unresolved;
        }
        writeCounter(writer, request.counter, parameter, request.defaultFormat);
        return TokenResult::written;
    case QM_CORE_TOKEN_DESTINATION_LETTER:
        if (request.strict &&
            ((request.presence & kDestinationIndexKnown) == 0 || request.destinationIndex <= 0)) {
            return TokenResult::unresolved;
        }
        writeLetters(writer, request.destinationIndex);
        return TokenResult::written;
    case QM_CORE_TOKEN_LITERAL:
        if (!text.present) {
            return TokenResult::refused;
        }
        writer.put(text.bytes, text.length);
        return TokenResult::written;
    default:
        break;
    }
    bool refused = false;
    const int slot = slotOf(kind, parameter, request, refused);
    if (refused || slot < 0) {
        return TokenResult::refused;
    }
    return renderSlotToken(kind, request.slots[slot], request, writer);
}

} // namespace

bool renderOperation(const OperationInput& input, Writer& writer) {
    RenderRequest request;
    if (!readRequest(input.bytes, input.length, request)) {
        return false;
    }
    writer.put(QM_CORE_RENDER_RENDERED);
    writer.putU64(0);
    Cursor tokens(input.bytes + request.tokensOffset, input.length - request.tokensOffset);
    for (std::uint64_t index = 0; index < request.tokenCount; ++index) {
        std::uint32_t code = 0;
        TextField text;
        tokens.readU32(code);
        tokens.readText(text);
        switch (renderToken(code, text, request, writer)) {
        case TokenResult::written:
            break;
        case TokenResult::unresolved:
            writer.overwrite(0, QM_CORE_RENDER_UNRESOLVED);
            writer.overwriteU64(1, index);
            return true;
        case TokenResult::refused:
            return false;
        }
    }
    return true;
}

} // namespace qm_core_detail::naming_rules
