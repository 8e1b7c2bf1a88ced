#include "Look/LookFileText.h"
#include "Look/ReferenceStillMixComment.h"

#include <QMFoundation/QMBoundedFileIO.h>
#include <QMSettings/Look/CDLParse.h>
#include <QMSettings/Look/ColorMixAmountPolicy.h>
#include <QMSettings/Look/ReferenceStillLookSidecar.h>
#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <system_error>

namespace {

constexpr std::string_view mixPrefix = "<!-- MirelvastMix:v1 cdlAmount=";
constexpr std::string_view mixMiddle = " lutStrength=";
constexpr std::string_view mixSuffix = " -->";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// How many bytes at the start of the text form the mix comment's number: digits, an optional
// fraction of digits and an optional exponent, each part taken as long as it is complete.
std::size_t numberLength(std::string_view text) {
    std::size_t index = 0;
    while (index < text.size() && isDigit(text[index])) {
        ++index;
    }
    if (index == 0) {
        return 0;
    }
    if (index + 1 < text.size() && text[index] == '.' && isDigit(text[index + 1])) {
        index += 1;
        while (index < text.size() && isDigit(text[index])) {
            ++index;
        }
    }
    if (index < text.size() && (text[index] == 'e' || text[index] == 'E')) {
        std::size_t exponent = index + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < text.size() && isDigit(text[exponent])) {
            while (exponent < text.size() && isDigit(text[exponent])) {
                ++exponent;
            }
            index = exponent;
        }
    }
    return index;
}

// The mix comment starting exactly at the text's first byte: its two number texts.
std::optional<std::pair<std::string_view, std::string_view>> mixCommentAt(std::string_view text) {
    if (!text.starts_with(mixPrefix)) {
        return std::nullopt;
    }
    text.remove_prefix(mixPrefix.size());
    const std::size_t firstLength = numberLength(text);
    if (firstLength == 0) {
        return std::nullopt;
    }
    const std::string_view first = text.substr(0, firstLength);
    text.remove_prefix(firstLength);
    if (!text.starts_with(mixMiddle)) {
        return std::nullopt;
    }
    text.remove_prefix(mixMiddle.size());
    const std::size_t secondLength = numberLength(text);
    if (secondLength == 0) {
        return std::nullopt;
    }
    const std::string_view second = text.substr(0, secondLength);
    text.remove_prefix(secondLength);
    if (!text.starts_with(mixSuffix)) {
        return std::nullopt;
    }
    return std::pair{first, second};
}

std::filesystem::path withExtension(const std::filesystem::path& base, std::string_view extension) {
    std::filesystem::path::string_type name = base.native();
    name += '.';
    name.append(extension);
    return std::filesystem::path(std::move(name));
}

bool fileSystemSaysExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::optional<reference_still_mix::MixValues> readMixFile(const std::filesystem::path& file) {
    QMBoundedFileIOReadOptions options;
    options.requireSingleLink = true;
    const auto bytes = QMBoundedFileIO::readRegularFile(
        file, ReferenceStillLookSidecar::maximumAMFMixMetadataBytes, options);
    if (!bytes) {
        return std::nullopt;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!naming_unicode::isValidUTF8(text)) {
        return std::nullopt;
    }
    return reference_still_mix::read(text);
}

} // namespace

std::string ReferenceStillLookSidecar::mixMetadataMarker(double cdlAmount, double lutStrength) {
    return std::string(mixPrefix) + look_file_text::formattedMixAmount(cdlAmount) + std::string(mixMiddle) +
           look_file_text::formattedMixAmount(lutStrength) + std::string(mixSuffix);
}

ReferenceStillLookSidecar::Restored ReferenceStillLookSidecar::restore(const std::filesystem::path& still,
                                                                       const FileExists& fileExists) {
    const FileExists& exists = fileExists ? fileExists : FileExists(fileSystemSaysExists);
    std::filesystem::path base = still;
    base.replace_extension();

    Restored restored;
    restored.preset.name = base.filename().string();

    const auto mix = readMixFile(withExtension(base, "amf"));
    if (mix) {
        restored.preset.cdlAmount = mix->cdlAmount;
        restored.preset.lutStrength = mix->lutStrength;
    }

    const std::filesystem::path cdlFile = withExtension(base, "cdl");
    if (exists(cdlFile)) {
        const auto text = CDLParse::loadDocument(cdlFile);
        const auto grade = text ? CDLParse::parse(*text) : std::nullopt;
        if (!grade) {
            restored.invalidCDLFileName = cdlFile.filename().string();
        } else {
            LookPreset& preset = restored.preset;
            preset.cdlEnabled = true;
            preset.cdlSlope.assign(grade->slope.begin(), grade->slope.end());
            preset.cdlOffset.assign(grade->offset.begin(), grade->offset.end());
            preset.cdlPower.assign(grade->power.begin(), grade->power.end());
            preset.cdlSaturation = grade->saturation;
            if (grade->amount) {
                preset.cdlProcessingStyle = grade->processingStyle;
                preset.cdlAmount = grade->amount;
            } else {
                // A CDL written before the private comment existed was graded with the legacy
                // formula when the still also carried mix values.
                preset.cdlProcessingStyle =
                    mix ? CDLProcessingStyle(CDLProcessingStyle::legacy) : grade->processingStyle;
            }
            restored.didLoadCDL = true;
        }
    }

    const std::filesystem::path lutFile = withExtension(base, "cube");
    if (exists(lutFile)) {
        restored.lutURL = lutFile;
    }
    return restored;
}

namespace reference_still_mix {

std::optional<MixValues> read(std::string_view text) {
    // The first place where the whole comment pattern matches decides; a later one is not consulted.
    std::size_t from = 0;
    while (true) {
        const std::size_t start = text.find(mixPrefix, from);
        if (start == std::string_view::npos) {
            return std::nullopt;
        }
        if (const auto numbers = mixCommentAt(text.substr(start))) {
            const auto cdlAmount = look_file_text::wholeDouble(numbers->first);
            const auto lutStrength = look_file_text::wholeDouble(numbers->second);
            if (!cdlAmount || !lutStrength || !ColorMixAmountPolicy::isValid(*cdlAmount) ||
                !ColorMixAmountPolicy::isValid(*lutStrength)) {
                return std::nullopt;
            }
            return MixValues{*cdlAmount, *lutStrength};
        }
        from = start + 1;
    }
}

} // namespace reference_still_mix
