#include <QMDeviceKit/QMDeviceKitHashing.h>
#include <QMSettings/Naming/NamingToken.h>
#include <utility>

std::string_view NamingToken::name(Kind kind) {
    switch (kind) {
    case Kind::year:
        return "year";
    case Kind::month:
        return "month";
    case Kind::day:
        return "day";
    case Kind::week:
        return "week";
    case Kind::hour:
        return "hour";
    case Kind::minute:
        return "minute";
    case Kind::second:
        return "second";
    case Kind::timecode:
        return "timecode";
    case Kind::sourceName:
        return "sourceName";
    case Kind::destinationName:
        return "destinationName";
    case Kind::recordingName:
        return "recordingName";
    case Kind::folderName:
        return "folderName";
    case Kind::avPresetName:
        return "avPresetName";
    case Kind::reel:
        return "reel";
    case Kind::round:
        return "round";
    case Kind::scene:
        return "scene";
    case Kind::shot:
        return "shot";
    case Kind::takeNumber:
        return "takeNumber";
    case Kind::cameraLabel:
        return "cameraLabel";
    case Kind::destinationLetter:
        return "destinationLetter";
    case Kind::counter:
        return "counter";
    case Kind::episode:
        return "episode";
    case Kind::clipName:
        return "clipName";
    case Kind::lensFocalMM:
        return "lensFocalMM";
    case Kind::literal:
        return "literal";
    }
    return "literal";
}

std::optional<NamingToken::Kind> NamingToken::kindNamed(std::string_view text) {
    for (Kind kind : allKinds()) {
        if (name(kind) == text) {
            return kind;
        }
    }
    return std::nullopt;
}

NamingToken NamingToken::timecode(TimecodeFormat format) {
    NamingToken token(Kind::timecode);
    token.timecodeFormat_ = format;
    return token;
}

NamingToken NamingToken::takeNumber(CounterFormat format) {
    NamingToken token(Kind::takeNumber);
    token.counterFormat_ = format;
    return token;
}

NamingToken NamingToken::counter(CounterFormat format) {
    NamingToken token(Kind::counter);
    token.counterFormat_ = format;
    return token;
}

NamingToken NamingToken::literal(std::string text) {
    NamingToken token(Kind::literal);
    token.literal_ = std::move(text);
    return token;
}

std::optional<TimecodeFormat> NamingToken::timecodeFormat() const {
    if (kind_ != Kind::timecode) {
        return std::nullopt;
    }
    return timecodeFormat_;
}

std::optional<CounterFormat> NamingToken::counterFormat() const {
    if (kind_ != Kind::takeNumber && kind_ != Kind::counter) {
        return std::nullopt;
    }
    return counterFormat_;
}

std::optional<std::string> NamingToken::literalText() const {
    if (kind_ != Kind::literal) {
        return std::nullopt;
    }
    return literal_;
}

std::size_t std::hash<NamingToken>::operator()(const NamingToken& token) const noexcept {
    std::size_t seed = std::hash<std::uint8_t>{}(static_cast<std::uint8_t>(token.kind()));
    auto mix = [&seed](std::size_t value) { seed = QMDeviceKitHashing::combine(seed, value); };
    if (auto format = token.timecodeFormat()) {
        mix(std::hash<TimecodeFormat>{}(*format));
    }
    if (auto format = token.counterFormat()) {
        mix(std::hash<CounterFormat>{}(*format));
    }
    if (auto text = token.literalText()) {
        mix(std::hash<std::string>{}(*text));
    }
    return seed;
}

std::uint32_t NamingToken::rulesCoreCode() const {
    const auto kindCode = static_cast<std::uint32_t>(kind_) + 1;
    std::uint32_t formatCode = 0;
    if (auto format = timecodeFormat()) {
        formatCode = format->rulesCoreCode();
    } else if (auto counter = counterFormat()) {
        formatCode = counter->rulesCoreCode();
    }
    return kindCode | (formatCode << 8);
}

std::optional<NamingToken> NamingToken::fromRulesCoreCode(std::uint32_t kindCode, std::uint32_t formatCode) {
    // The literal (25) carries text that no code can give.
    if (kindCode < 1 || kindCode > 24) {
        return std::nullopt;
    }
    const Kind kind = allKinds()[kindCode - 1];
    switch (kind) {
    case Kind::timecode:
        if (auto format = TimecodeFormat::fromRulesCoreCode(formatCode)) {
            return timecode(*format);
        }
        return std::nullopt;
    case Kind::takeNumber:
    case Kind::counter:
        if (auto format = CounterFormat::fromRulesCoreCode(formatCode)) {
            return kind == Kind::takeNumber ? takeNumber(*format) : counter(*format);
        }
        return std::nullopt;
    default:
        return NamingToken(kind);
    }
}

std::string NamingToken::displayName() const {
    switch (kind_) {
    case Kind::year:
        return "Year";
    case Kind::month:
        return "Month";
    case Kind::day:
        return "Day";
    case Kind::week:
        return "Week";
    case Kind::hour:
        return "Hour";
    case Kind::minute:
        return "Minute";
    case Kind::second:
        return "Second";
    case Kind::timecode:
        return "TC(" + std::string(timecodeFormat_.rawValue()) + ")";
    case Kind::sourceName:
        return "SourceName";
    case Kind::destinationName:
        return "DestinationName";
    case Kind::recordingName:
        return "RecordingName";
    case Kind::folderName:
        return "FolderName";
    case Kind::avPresetName:
        return "AVPresetName";
    case Kind::reel:
        return "Reel";
    case Kind::round:
        return "Round";
    case Kind::scene:
        return "Scene";
    case Kind::shot:
        return "Shot";
    case Kind::takeNumber:
        return "Take(" + std::string(counterFormat_.rawValue()) + ")";
    case Kind::cameraLabel:
        return "CamLabel";
    case Kind::destinationLetter:
        return "DestLetter";
    case Kind::counter:
        return "Counter(" + std::string(counterFormat_.rawValue()) + ")";
    case Kind::episode:
        return "Episode";
    case Kind::clipName:
        return "ClipName";
    case Kind::lensFocalMM:
        return "FocalLength";
    case Kind::literal:
        // An empty literal still needs something visible between its quotation marks.
        return literal_.empty() ? std::string("\" \"") : "\"" + literal_ + "\"";
    }
    return std::string();
}

SavedNamingToken NamingToken::toSaved() const {
    SavedNamingToken saved;
    saved.kind = std::string(name(kind_));
    saved.literal = literalText();
    if (auto format = counterFormat()) {
        saved.counterFormat = std::string(format->rawValue());
    }
    if (auto format = timecodeFormat()) {
        saved.timecodeFormat = std::string(format->rawValue());
    }
    return saved;
}

std::optional<NamingToken> NamingToken::from(const SavedNamingToken& saved) {
    const auto kind = kindNamed(saved.kind);
    if (!kind) {
        return std::nullopt;
    }
    const auto counterFormat = [&](CounterFormat fallback) {
        const auto format =
            saved.counterFormat ? CounterFormat::fromRawValue(*saved.counterFormat) : std::nullopt;
        return format.value_or(fallback);
    };
    switch (*kind) {
    case Kind::literal:
        return literal(saved.literal.value_or(std::string()));
    case Kind::takeNumber:
        // A take number reads best with two digits, a running counter with three.
        return takeNumber(counterFormat(CounterFormat::d2));
    case Kind::counter:
        return counter(counterFormat(CounterFormat::d3));
    case Kind::timecode: {
        const auto format =
            saved.timecodeFormat ? TimecodeFormat::fromRawValue(*saved.timecodeFormat) : std::nullopt;
        return timecode(format.value_or(TimecodeFormat::hhmmss));
    }
    default:
        return NamingToken(*kind);
    }
}

bool NamingToken::isRestorable(const SavedNamingToken& saved) {
    const auto token = from(saved);
    if (!token) {
        return false;
    }
    switch (token->kind()) {
    case Kind::timecode:
        return !saved.timecodeFormat || TimecodeFormat::fromRawValue(*saved.timecodeFormat).has_value();
    case Kind::takeNumber:
    case Kind::counter:
        return !saved.counterFormat || CounterFormat::fromRawValue(*saved.counterFormat).has_value();
    default:
        return true;
    }
}
