#include "ScriptCsvText.h"

#include <QMText/QMTextWhitespace.h>
#include <QMText/QMUTF8.h>
#include <algorithm>
#include <cstdint>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

namespace script_import_text {

namespace {

struct BreakIteratorCloser {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
struct TextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

struct ClusterWalker::State {
    std::unique_ptr<UText, TextCloser> text;
    std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterator;
    bool failed = false;
};

namespace {

// The root rules (extended grapheme clusters, no locale tailoring), loaded once; walkers clone it,
// which the library allows from any thread, and never use the prototype itself.
const UBreakIterator* prototypeIterator() {
    static const std::unique_ptr<UBreakIterator, BreakIteratorCloser> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* opened = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        return std::unique_ptr<UBreakIterator, BreakIteratorCloser>(U_FAILURE(status) ? nullptr : opened);
    }();
    return prototype.get();
}

bool joinsPreviousCharacter(char32_t scalar) {
    const auto kind = u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return kind == U_GCB_EXTEND || kind == U_GCB_ZWJ || kind == U_GCB_SPACING_MARK;
}

} // namespace

ClusterWalker::ClusterWalker(std::string_view text) : text_(text) {}

ClusterWalker::~ClusterWalker() = default;

std::optional<Cluster> ClusterWalker::next() {
    if (offset_ >= text_.size()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(text_[offset_]);
    std::size_t end = 0;
    // ASCII needs no segmentation rules except CR LF and the marks that may follow a non-control.
    if (lead == '\r') {
        end = offset_ + (offset_ + 1 < text_.size() && text_[offset_ + 1] == '\n' ? 2 : 1);
    } else if (lead < 0x20 || lead == 0x7F) {
        end = offset_ + 1;
    } else if (lead < 0x80 && (offset_ + 1 >= text_.size() ||
                               !joinsPreviousCharacter(firstScalar(text_.substr(offset_ + 1))))) {
        end = offset_ + 1;
    } else {
        end = followingBoundary();
    }
    Cluster cluster{text_.substr(offset_, end - offset_), 0};
    cluster.firstScalar = firstScalar(cluster.text);
    offset_ = end;
    return cluster;
}

std::size_t ClusterWalker::followingBoundary() {
    if (!state_) {
        state_ = std::make_unique<State>();
        UErrorCode status = U_ZERO_ERROR;
        state_->text.reset(
            utext_openUTF8(nullptr, text_.data(), static_cast<std::int64_t>(text_.size()), &status));
        const UBreakIterator* prototype = prototypeIterator();
        if (U_SUCCESS(status) && prototype != nullptr) {
            state_->iterator.reset(ubrk_clone(prototype, &status));
            if (U_SUCCESS(status)) {
                ubrk_setUText(state_->iterator.get(), state_->text.get(), &status);
            }
        }
        state_->failed = U_FAILURE(status) || !state_->iterator;
    }
    if (!state_->failed) {
        const std::int32_t boundary =
            ubrk_following(state_->iterator.get(), static_cast<std::int32_t>(offset_));
        if (boundary != UBRK_DONE && static_cast<std::size_t>(boundary) > offset_) {
            return static_cast<std::size_t>(boundary);
        }
    }
    // Without the rules every scalar is its own character.
    return offset_ + QMUTF8DecodeNext(text_, offset_).length;
}

char32_t firstScalar(std::string_view text) {
    return QMUTF8DecodeNext(text, 0).scalar;
}

// With the library's tables the two sets are the same: general category Z with U+0009 to U+000D
// and U+0085 is exactly White_Space.
bool isTrimScalar(char32_t scalar) {
    return QMTextIsUnicodeWhitespace(scalar);
}

bool isWhiteSpace(char32_t scalar) {
    return QMTextIsUnicodeWhitespace(scalar);
}

bool isLineBreak(char32_t scalar) {
    return QMTextIsUnicodeLineBreak(scalar);
}

bool isNumber(char32_t scalar) {
    return u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isLetter(char32_t scalar) {
    return (U_GET_GC_MASK(static_cast<UChar32>(scalar)) & U_GC_L_MASK) != 0;
}

std::string_view trimmed(std::string_view text) {
    return QMTextTrimUnicodeWhitespace(text);
}

std::string lowercased(std::string_view text) {
    icu::UnicodeString value = unicode(text);
    value.toLower(icu::Locale::getRoot());
    return utf8(value);
}

std::string composed(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    const icu::UnicodeString value = nfc->normalize(unicode(text), status);
    return U_FAILURE(status) ? std::string(text) : utf8(value);
}

std::string looseKey(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        icu::UnicodeString value = unicode(text);
        value.foldCase();
        return utf8(value);
    }
    const icu::UnicodeString decomposed = nfd->normalize(unicode(text), status);
    icu::UnicodeString stripped;
    for (std::int32_t index = 0; index < decomposed.length();) {
        const UChar32 scalar = decomposed.char32At(index);
        if (u_charType(scalar) != U_NON_SPACING_MARK) {
            stripped.append(scalar);
        }
        index += U16_LENGTH(scalar);
    }
    stripped.foldCase();
    const icu::UnicodeString recomposed = nfc->normalize(stripped, status);
    return U_FAILURE(status) ? utf8(stripped) : utf8(recomposed);
}

void appendUTF8(std::string& out, char32_t scalar) {
    QMUTF8Append(out, scalar);
}

} // namespace script_import_text
