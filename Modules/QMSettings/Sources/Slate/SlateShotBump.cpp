#include <QMSettings/Naming/NamingRulesBridge.h>
#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <QMSettings/Slate/SlateShotBump.h>
#include <charconv>

std::int64_t SlateShotBump::maximumLetterValue() {
    static const std::int64_t value =
        letterValue(std::string(static_cast<std::size_t>(maximumLetterColumns), 'Z')).value_or(26);
    return value;
}

std::string SlateShotBump::bumped(std::string_view shot, std::int64_t delta, std::int64_t counterWidth) {
    const std::string_view trimmed = naming_unicode::trimmingWhiteSpace(shot);
    return NamingRulesBridge::text(NamingRulesBridge::shotBump, trimmed, delta, counterWidth)
        .value_or(std::string(trimmed));
}

std::string SlateShotBump::resetShotString(std::string_view shot, std::int64_t counterWidth) {
    const std::string_view trimmed = naming_unicode::trimmingWhiteSpace(shot);
    return NamingRulesBridge::text(NamingRulesBridge::shotReset, trimmed, counterWidth, 0)
        .value_or(std::string());
}

std::string SlateShotBump::letterString(std::int64_t value) {
    return NamingRulesBridge::text(NamingRulesBridge::letters, std::string_view(), value, 0).value_or("A");
}

std::optional<std::int64_t> SlateShotBump::letterValue(std::string_view letters) {
    const auto decimal =
        NamingRulesBridge::text(NamingRulesBridge::letterValue, naming_unicode::uppercased(letters), 0, 0);
    if (!decimal) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = decimal->data() + decimal->size();
    const auto result = std::from_chars(decimal->data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}
