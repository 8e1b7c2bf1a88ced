#include "Naming/NamingContextFormatting.h"
#include "Naming/NamingRulesPayload.h"

#include <QMSettings/Naming/FilenameRenderPolicy.h>
#include <QMSettings/Naming/NamingRulesBridge.h>
#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <QMSettings/Naming/NamingTokenSequence.h>
#include <RulesCore/qm_core_naming.h>
#include <array>
#include <cassert>

namespace {

constexpr std::uint8_t kRequestVersion = 1;
constexpr std::uint8_t kNoSlateWidth = 255;

// Bits of the request's flag word.
constexpr std::uint32_t kTakeNumberPresent = 1u << 0;
constexpr std::uint32_t kCounterPresent = 1u << 1;
constexpr std::uint32_t kDestinationIndexPresent = 1u << 2;
constexpr std::uint32_t kClipNameNonEmpty = 1u << 5;
constexpr std::uint32_t kReelNonEmpty = 1u << 6;
constexpr std::uint32_t kRecordingNameNonEmpty = 1u << 7;
constexpr std::uint32_t kCameraLabelNonEmpty = 1u << 8;

// The value fields of a request, in request order.
enum Field : std::size_t {
    sourceName,
    destinationName,
    recordingName,
    folderName,
    avPresetName,
    reel,
    round,
    scene,
    shot,
    cameraLabel,
    episode,
    clipName,
    shortClipName,
    lensFocal,
    firstTimecode,
    fieldCount = firstTimecode + 4,
};

struct RenderRequest {
    bool displayMode = false;
    bool shortCameraClipID = false;
    std::optional<CounterFormat> slateCounterWidth;
    std::optional<NamingContextCalendar::Parts> dateParts;
    bool datePresent = false;
    std::uint32_t flags = 0;
    std::int64_t takeNumber = 0;
    std::int64_t counter = 0;
    std::int64_t destinationIndex = 0;
    std::array<std::optional<std::string>, fieldCount> fields;
    std::string plainScene;
    std::string plainShot;

    NamingRulesPayload payload(const std::vector<NamingToken>& tokens) const {
        NamingRulesPayload payload;
        payload.byte(kRequestVersion)
            .byte(displayMode ? 1 : 0)
            .byte(shortCameraClipID ? 1 : 0)
            .byte(slateCounterWidth ? static_cast<std::uint8_t>(slateCounterWidth->rulesCoreCode())
                                    : kNoSlateWidth)
            .byte(datePresent ? 1 : 0)
            .u32(flags);
        const NamingContextCalendar::Parts parts = dateParts.value_or(NamingContextCalendar::Parts{});
        payload.i64(parts.year)
            .i64(parts.month)
            .i64(parts.day)
            .i64(parts.weekOfYear)
            .i64(parts.hour)
            .i64(parts.minute)
            .i64(parts.second);
        payload.i64(takeNumber).i64(counter).i64(destinationIndex);
        for (const auto& field : fields) {
            payload.optionalText(field ? std::optional<std::string_view>(*field) : std::nullopt);
        }
        payload.text(plainScene).text(plainShot).u64(tokens.size());
        for (const NamingToken& token : tokens) {
            payload.u32(token.rulesCoreCode());
            if (auto literal = token.literalText()) {
                payload.text(*literal);
            } else {
                payload.u64(0);
            }
        }
        return payload;
    }
};

void setTimecodeFields(RenderRequest& request, std::string_view timecode) {
    for (TimecodeFormat format : TimecodeFormat::allCases()) {
        request.fields[firstTimecode + format.rulesCoreCode()] = namingTimecodeText(timecode, format);
    }
}

RenderRequest fileRequest(const NamingContext& context, bool shortCameraClipID) {
    RenderRequest request;
    request.shortCameraClipID = shortCameraClipID;
    request.slateCounterWidth = context.slateCounterWidth;
    request.datePresent = true;
    request.dateParts = context.dateCalendar.parts(context.date);
    request.flags = kTakeNumberPresent | kCounterPresent | kDestinationIndexPresent;
    if (!context.clipName.empty()) {
        request.flags |= kClipNameNonEmpty;
    }
    if (!context.reel.empty()) {
        request.flags |= kReelNonEmpty;
    }
    if (!context.recordingName.empty()) {
        request.flags |= kRecordingNameNonEmpty;
    }
    if (!context.cameraLabel.empty()) {
        request.flags |= kCameraLabelNonEmpty;
    }
    request.takeNumber = context.takeNumber;
    request.counter = context.counter;
    request.destinationIndex = context.destinationIndex;
    const auto sanitized = [](std::string_view value) { return NamingRulesBridge::sanitizedFilename(value); };
    request.fields[sourceName] = sanitized(context.sourceName);
    request.fields[destinationName] = sanitized(context.destinationName);
    request.fields[recordingName] = sanitized(context.recordingName);
    request.fields[folderName] = sanitized(context.folderName);
    request.fields[avPresetName] = sanitized(context.avPresetName);
    request.fields[reel] = sanitized(context.reel);
    request.fields[round] = sanitized(context.round);
    request.fields[scene] = sanitized(context.scene);
    request.fields[shot] = sanitized(context.shot);
    request.fields[cameraLabel] = sanitized(context.cameraLabel);
    request.fields[episode] = sanitized(context.episode);
    request.fields[clipName] = sanitized(context.clipName);
    request.fields[shortClipName] = sanitized(ARRICameraClipName::filenameSpelling(context.clipName, true));
    request.fields[lensFocal] = namingLensFocalText(context.lensFocalMM);
    setTimecodeFields(request, context.timecodeString);
    request.plainScene = context.scene;
    request.plainShot = context.shot;
    return request;
}

std::optional<std::string> trimmed(const std::optional<std::string>& value) {
    if (!value) {
        return std::nullopt;
    }
    return std::string(naming_unicode::trimmingWhiteSpaceAndNewlines(*value));
}

RenderRequest displayRequest(const NamingDisplayValues& values) {
    RenderRequest request;
    request.displayMode = true;
    request.slateCounterWidth = values.slateCounterWidth;
    request.datePresent = values.date.has_value();
    if (values.date) {
        request.dateParts = NamingContextCalendar{}.parts(*values.date);
    }
    if (values.takeNumber) {
        request.flags |= kTakeNumberPresent;
        request.takeNumber = *values.takeNumber;
    }
    if (values.counter) {
        request.flags |= kCounterPresent;
        request.counter = *values.counter;
    }
    if (values.destinationIndex) {
        request.flags |= kDestinationIndexPresent;
        request.destinationIndex = *values.destinationIndex;
    }
    request.fields[sourceName] = trimmed(values.sourceName);
    request.fields[destinationName] = trimmed(values.destinationName);
    request.fields[recordingName] = trimmed(values.recordingName);
    request.fields[folderName] = trimmed(values.folderName);
    request.fields[avPresetName] = trimmed(values.avPresetName);
    request.fields[reel] = trimmed(values.reel);
    request.fields[round] = trimmed(values.round);
    request.fields[scene] = trimmed(values.scene);
    request.fields[shot] = trimmed(values.shot);
    request.fields[cameraLabel] = trimmed(values.cameraLabel);
    request.fields[episode] = trimmed(values.episode);
    request.fields[clipName] = trimmed(values.clipName);
    request.fields[shortClipName] = request.fields[clipName];
    request.fields[lensFocal] = namingLensFocalText(values.lensFocalMM);
    if (const auto timecode = trimmed(values.timecodeString)) {
        setTimecodeFields(request, *timecode);
    }
    request.plainScene = request.fields[scene].value_or(std::string());
    request.plainShot = request.fields[shot].value_or(std::string());
    return request;
}

struct RenderResponse {
    std::uint8_t status = 0;
    std::uint64_t number = 0;
    std::string text;
};

std::optional<RenderResponse> renderResponse(const RenderRequest& request,
                                             const std::vector<NamingToken>& tokens) {
    const auto answer =
        NamingRulesBridge::bytes(NamingRulesBridge::render, request.payload(tokens).bytes(), 0, 0);
    if (!answer || answer->size() < QM_CORE_RENDER_HEADER_SIZE) {
        return std::nullopt;
    }
    RenderResponse response;
    response.status = (*answer)[0];
    for (int index = 0; index < 8; ++index) {
        response.number |= static_cast<std::uint64_t>((*answer)[1 + index]) << (8 * index);
    }
    response.text.assign(answer->begin() + QM_CORE_RENDER_HEADER_SIZE, answer->end());
    return response;
}

} // namespace

std::string NamingTokenSequence::render(const std::vector<NamingToken>& tokens, const NamingContext& context,
                                        bool shortCameraClipID) {
    const auto response = renderResponse(fileRequest(context, shortCameraClipID), tokens);
    const bool rendered = response && response->status == QM_CORE_RENDER_RENDERED;
    assert(rendered && "a file-mode request always renders");
    return rendered ? response->text : std::string();
}

NamingDisplayRendering NamingTokenSequence::renderDisplay(const std::vector<NamingToken>& tokens,
                                                          const NamingDisplayValues& values) {
    const auto response = renderResponse(displayRequest(values), tokens);
    if (response && response->status == QM_CORE_RENDER_RENDERED) {
        return NamingDisplayRendering::value(response->text);
    }
    const bool missing =
        response && response->status == QM_CORE_RENDER_UNRESOLVED && response->number < tokens.size();
    assert(missing && "a display-mode request renders or names its missing token");
    if (!missing) {
        return NamingDisplayRendering::value(std::string());
    }
    return NamingDisplayRendering::missing(tokens[static_cast<std::size_t>(response->number)]);
}

void NamingTokenSequence::updateLiteral(std::vector<NamingToken>& tokens, std::ptrdiff_t index,
                                        std::string text) {
    if (index < 0 || static_cast<std::size_t>(index) >= tokens.size()) {
        return;
    }
    if (text.empty()) {
        tokens.erase(tokens.begin() + index);
    } else {
        tokens[static_cast<std::size_t>(index)] = NamingToken::literal(std::move(text));
    }
}
