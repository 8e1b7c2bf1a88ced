// The text encodings of a scene table, tried in a fixed order. The Korean code pages go through the
// C library's converters; UTF-8 and UTF-16 are checked here so that no byte is ever replaced.

#include <QMScriptImport/ScriptCsvParser.h>
#include <QMSettings/Shared/TextGraphemeClusters.h>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <iconv.h>
#include <memory>
#include <optional>
#include <string>

namespace {

using Bytes = std::span<const std::uint8_t>;

std::optional<std::string> decodeUTF8(Bytes bytes) {
    std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!text_grapheme_clusters::isWellFormedUTF8(text)) {
        return std::nullopt;
    }
    return text;
}

// Every code unit pair must be a scalar or a complete surrogate pair; an odd byte count fails.
std::optional<std::string> decodeUTF16(Bytes bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    const auto unit = [&](std::size_t index) -> char32_t {
        const std::uint8_t first = bytes[index * 2];
        const std::uint8_t second = bytes[index * 2 + 1];
        return bigEndian ? static_cast<char32_t>((first << 8) | second)
                         : static_cast<char32_t>((second << 8) | first);
    };
    const std::size_t count = bytes.size() / 2;
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    for (std::size_t index = 0; index < count; ++index) {
        const char32_t lead = unit(index);
        if (lead >= 0xDC00 && lead <= 0xDFFF) {
            return std::nullopt;
        }
        if (lead >= 0xD800 && lead <= 0xDBFF) {
            if (index + 1 >= count) {
                return std::nullopt;
            }
            const char32_t trail = unit(index + 1);
            if (trail < 0xDC00 || trail > 0xDFFF) {
                return std::nullopt;
            }
            text_grapheme_clusters::appendUTF8(text, 0x10000 + ((lead - 0xD800) << 10) + (trail - 0xDC00));
            ++index;
            continue;
        }
        text_grapheme_clusters::appendUTF8(text, lead);
    }
    return text;
}

struct IconvCloser {
    void operator()(iconv_t* descriptor) const {
        iconv_close(*descriptor);
        delete descriptor;
    }
};

// The C library's converter from the code page; none when it does not know the code page or
// refuses any byte (an invalid or an incomplete sequence).
std::optional<std::string> decodeCodePage(Bytes bytes, const char* codePage) {
    iconv_t opened = iconv_open("UTF-8", codePage);
    if (opened == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    const std::unique_ptr<iconv_t, IconvCloser> descriptor(new iconv_t(opened));
    std::string text;
    text.resize(bytes.size() * 3 + 16);
    char* input = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    std::size_t inputLeft = bytes.size();
    std::size_t written = 0;
    while (inputLeft > 0) {
        char* output = text.data() + written;
        std::size_t outputLeft = text.size() - written;
        const std::size_t result = iconv(*descriptor, &input, &inputLeft, &output, &outputLeft);
        written = text.size() - outputLeft;
        if (result != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            text.resize(text.size() * 2);
            continue;
        }
        return std::nullopt;
    }
    text.resize(written);
    // Converters may map a byte to a scalar that is not well-formed in the output (never expected
    // of UTF-8 output, but the rest of the reader relies on it).
    if (!text_grapheme_clusters::isWellFormedUTF8(text)) {
        return std::nullopt;
    }
    return text;
}

bool startsWith(Bytes bytes, std::initializer_list<std::uint8_t> prefix) {
    if (bytes.size() < prefix.size()) {
        return false;
    }
    std::size_t index = 0;
    for (const std::uint8_t byte : prefix) {
        if (bytes[index++] != byte) {
            return false;
        }
    }
    return true;
}

// A table saved as UTF-16 without a byte-order mark is also well-formed UTF-8 whenever it is mostly
// ASCII, and would read as text full of U+0000. Such a file always holds zero bytes (every ASCII
// delimiter and line break has one), and they sit on odd offsets in little-endian order and on even
// offsets in big-endian order. Text without zero bytes never takes this path, nor does text with a
// few stray ones: at least one code unit in four must carry the zero, and on one side only.
std::optional<bool> unmarkedUTF16BigEndian(Bytes bytes) {
    if (bytes.size() < 2 || bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    std::size_t evenZeros = 0;
    std::size_t oddZeros = 0;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        if (bytes[index] == 0) {
            (index % 2 == 0 ? evenZeros : oddZeros) += 1;
        }
    }
    const std::size_t units = bytes.size() / 2;
    const std::size_t required = std::max<std::size_t>(2, units / 4);
    const bool bigEndian = evenZeros > oddZeros;
    const std::size_t winning = bigEndian ? evenZeros : oddZeros;
    const std::size_t losing = bigEndian ? oddZeros : evenZeros;
    if (winning < required || losing * 4 >= winning) {
        return std::nullopt;
    }
    return bigEndian;
}

} // namespace

QMExpected<ScriptImportCSVParser::DecodedText, ScriptImportError>
ScriptImportCSVParser::decodeText(std::span<const std::uint8_t> data) {
    if (startsWith(data, {0xEF, 0xBB, 0xBF})) {
        if (auto text = decodeUTF8(data.subspan(3))) {
            return DecodedText{std::move(*text), "UTF-8"};
        }
    }
    if (startsWith(data, {0xFF, 0xFE})) {
        if (auto text = decodeUTF16(data.subspan(2), false)) {
            return DecodedText{std::move(*text), "UTF-16LE"};
        }
    }
    if (startsWith(data, {0xFE, 0xFF})) {
        if (auto text = decodeUTF16(data.subspan(2), true)) {
            return DecodedText{std::move(*text), "UTF-16BE"};
        }
    }
    if (const auto bigEndian = unmarkedUTF16BigEndian(data)) {
        if (auto text = decodeUTF16(data, *bigEndian)) {
            return DecodedText{std::move(*text), *bigEndian ? "UTF-16BE" : "UTF-16LE"};
        }
    }
    if (auto text = decodeUTF8(data)) {
        return DecodedText{std::move(*text), "UTF-8"};
    }
    if (auto text = decodeCodePage(data, "CP949")) {
        return DecodedText{std::move(*text), "CP949 (UHC)"};
    }
    if (auto text = decodeCodePage(data, "EUC-KR")) {
        return DecodedText{std::move(*text), "EUC-KR"};
    }
    return QMUnexpected(ScriptImportError::unreadableTextEncoding());
}
