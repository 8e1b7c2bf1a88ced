#pragma once
// The element-by-element reader behind CDLParse: it follows the element stack, remembers the value
// texts of the first ColorCorrection and the private CDL comment inside it, and marks the document
// invalid at the first structural rule that fails (see CDLParse.h for the rules as a whole).
// Internal to the module. One reader per parse, used on the parsing thread only.

#include <QMSettings/Look/CDLProcessingStyle.h>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDLCorrectionReader {
public:
    // Deeper nesting than this refuses the document.
    static constexpr std::size_t maximumDepth = 128;

    // Each callback answers false when parsing must stop (the document is refused).
    bool elementStarted(std::string_view qualifiedName);
    void elementEnded(std::string_view qualifiedName);
    void characters(std::string_view text);
    bool comment(std::string_view text);

    void markInvalid() { invalid_ = true; }

    bool invalid() const { return invalid_; }
    std::int64_t correctionCount() const { return correctionCount_; }
    CDLProcessingStyle style() const { return style_; }
    std::optional<double> amount() const { return amount_; }
    // The stored text of a value element ("Slope", "Offset", "Power", "Saturation"), untrimmed.
    std::optional<std::string> field(std::string_view name) const;

private:
    std::vector<std::string> stack_;
    std::optional<std::size_t> firstDepth_;
    std::int64_t correctionCount_ = 0;
    std::map<std::string, std::string, std::less<>> fields_;
    std::optional<std::string> reading_;
    std::string body_;
    bool invalid_ = false;
    CDLProcessingStyle style_ = CDLProcessingStyle::ascFwd;
    std::optional<double> amount_;
    bool sawMetadata_ = false;
};
