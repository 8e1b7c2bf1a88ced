#include <QMLocalization/QMLocalizationSystemLocale.h>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::vector<std::string_view> subtags(std::string_view name) {
    std::vector<std::string_view> result;
    while (true) {
        const auto separator = name.find_first_of("_-");
        result.push_back(name.substr(0, separator));
        if (separator == std::string_view::npos) {
            return result;
        }
        name.remove_prefix(separator + 1);
    }
}

} // namespace

QMLocaleCodes QMLocaleCodesFromName(std::string_view localeName) {
    // The codeset and modifier say nothing about the language or its script.
    localeName = localeName.substr(0, localeName.find_first_of(".@"));
    if (localeName.empty() || localeName == "C" || localeName == "POSIX") {
        return {};
    }
    const auto tags = subtags(localeName);
    QMLocaleCodes codes;
    codes.languageCode = std::string(tags.front());
    std::string region;
    for (std::size_t i = 1; i < tags.size(); ++i) {
        const auto tag = tags[i];
        if (tag.size() == 4 && std::all_of(tag.begin(), tag.end(), isAlpha) && codes.scriptCode.empty() &&
            region.empty()) {
            codes.scriptCode = std::string(1, upper(tag[0]));
            std::transform(tag.begin() + 1, tag.end(), std::back_inserter(codes.scriptCode), lower);
        } else if ((tag.size() == 2 && std::all_of(tag.begin(), tag.end(), isAlpha)) ||
                   (tag.size() == 3 && std::all_of(tag.begin(), tag.end(), isDigit))) {
            if (region.empty()) {
                std::transform(tag.begin(), tag.end(), std::back_inserter(region), upper);
            }
        }
    }
    if (codes.languageCode == "zh" && codes.scriptCode.empty() && !region.empty()) {
        codes.scriptCode = (region == "TW" || region == "HK" || region == "MO") ? "Hant" : "Hans";
    }
    return codes;
}

QMLocaleCodes QMSystemLocaleCodes() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return QMLocaleCodesFromName(value);
        }
    }
    return {};
}

QMLocalizationLanguage QMLocalizationLanguageForLocale(const QMLocaleCodes& codes) {
    const std::string_view code = codes.languageCode;
    if (code == "zh") {
        return codes.scriptCode == "Hant" ? QMLocalizationLanguage::traditionalChinese
                                          : QMLocalizationLanguage::simplifiedChinese;
    }
    if (code == "pt") {
        return QMLocalizationLanguage::portuguese;
    }
    for (const auto language :
         {QMLocalizationLanguage::korean, QMLocalizationLanguage::japanese, QMLocalizationLanguage::french,
          QMLocalizationLanguage::german, QMLocalizationLanguage::spanish, QMLocalizationLanguage::italian,
          QMLocalizationLanguage::russian}) {
        if (QMLocalizationLanguageCode(language) == code) {
            return language;
        }
    }
    return QMLocalizationLanguage::english;
}
