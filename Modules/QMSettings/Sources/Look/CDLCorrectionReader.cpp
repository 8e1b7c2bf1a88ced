#include "Look/CDLCorrectionReader.h"

#include "Look/LookFileText.h"

#include <QMSettings/Look/ColorMixAmountPolicy.h>
#include <QMSettings/Naming/NamingRulesUnicode.h>

namespace {

constexpr std::string_view colorCorrection = "ColorCorrection";
constexpr std::string_view metadataTag = "MirelvastCDL:";

// Namespace processing is off, so a prefix such as "cdl:" is part of the name; only the part after
// the last colon counts.
std::string_view localName(std::string_view qualifiedName) {
    const std::size_t colon = qualifiedName.rfind(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

// The parent a value element must have.
std::optional<std::string_view> requiredParent(std::string_view name) {
    if (name == "Slope" || name == "Offset" || name == "Power") {
        return std::string_view("SOPNode");
    }
    if (name == "Saturation") {
        return std::string_view("SatNode");
    }
    return std::nullopt;
}

struct Metadata {
    CDLProcessingStyle style;
    double amount;
};

std::optional<Metadata> readMetadata(std::string_view text) {
    const auto items = look_file_text::splitOnSpaces(naming_unicode::trimmingWhiteSpaceAndNewlines(text));
    if (items.size() != 3 || items[0] != "MirelvastCDL:v1" || !items[1].starts_with("style=") ||
        !items[2].starts_with("amount=")) {
        return std::nullopt;
    }
    const auto rawStyle = look_file_text::wholeDecimalInteger(items[1].substr(6));
    if (!rawStyle) {
        return std::nullopt;
    }
    const auto style = CDLProcessingStyle::fromRawValue(*rawStyle);
    const auto amount = look_file_text::wholeDouble(items[2].substr(7));
    if (!style || !amount || !ColorMixAmountPolicy::isValid(*amount)) {
        return std::nullopt;
    }
    return Metadata{*style, *amount};
}

} // namespace

bool CDLCorrectionReader::elementStarted(std::string_view qualifiedName) {
    if (reading_) {
        // Value elements hold text only.
        invalid_ = true;
        return false;
    }
    if (stack_.size() >= maximumDepth) {
        invalid_ = true;
        return false;
    }
    const std::string_view name = localName(qualifiedName);
    stack_.emplace_back(name);

    if (name == colorCorrection) {
        ++correctionCount_;
        if (correctionCount_ == 1) {
            firstDepth_ = stack_.size();
        } else if (firstDepth_) {
            // A correction nested inside the first one.
            invalid_ = true;
            return false;
        }
        return true;
    }

    if (!firstDepth_ || stack_.size() <= *firstDepth_) {
        return true;
    }
    const auto parent = requiredParent(name);
    if (!parent) {
        // SOPNode, SatNode, the descriptions and anything else are passed over.
        return true;
    }
    const bool placed = stack_.size() == *firstDepth_ + 2 && stack_[stack_.size() - 2] == *parent;
    if (!placed || fields_.contains(name)) {
        invalid_ = true;
        return false;
    }
    reading_ = std::string(name);
    body_.clear();
    return true;
}

void CDLCorrectionReader::elementEnded(std::string_view qualifiedName) {
    const std::string_view name = localName(qualifiedName);
    if (reading_ && *reading_ == name) {
        fields_.insert_or_assign(*reading_, std::move(body_));
        body_.clear();
        reading_.reset();
    }
    if (name == colorCorrection && firstDepth_ && stack_.size() == *firstDepth_) {
        // The first correction is closed; nothing of later ones is read.
        firstDepth_.reset();
    }
    if (!stack_.empty()) {
        stack_.pop_back();
    }
}

void CDLCorrectionReader::characters(std::string_view text) {
    if (reading_) {
        body_.append(text);
    }
}

bool CDLCorrectionReader::comment(std::string_view text) {
    if (!firstDepth_ || text.find(metadataTag) == std::string_view::npos) {
        return true;
    }
    if (sawMetadata_) {
        invalid_ = true;
        return false;
    }
    sawMetadata_ = true;
    const auto metadata = readMetadata(text);
    if (!metadata) {
        invalid_ = true;
        return false;
    }
    style_ = metadata->style;
    amount_ = metadata->amount;
    return true;
}

std::optional<std::string> CDLCorrectionReader::field(std::string_view name) const {
    const auto found = fields_.find(name);
    if (found == fields_.end()) {
        return std::nullopt;
    }
    return found->second;
}
