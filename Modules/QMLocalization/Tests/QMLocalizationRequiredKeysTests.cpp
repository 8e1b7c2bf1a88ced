// The program's tables against the list of keys the views and engines look up: every key in the
// languages that must hold it, with the placeholders its callers pass, and the texts that must
// read word for word.
#include "QMLocalizationPlaceholderScanner.h"
#include "QMLocalizationStringsFile.h"
#include "QMLocalizationTableSet.h"

#include <QMLocalization/LocalizationManager.h>
#include <QMLocalization/QMLegalLocalization.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kRequiredKeysFolder = QM_LOCALIZATION_REQUIRED_KEYS_DIR;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

struct RequiredKey {
    std::string key;
    // Conversions as spelled after "%", in argument order: "@", "d", "lld", ".2f".
    std::vector<std::string> placeholders;
    std::vector<QMLocalizationLanguage> languages;
};

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// Lines of "<key> TAB <placeholders> TAB <languages>", where languages is "all" or codes.
std::vector<RequiredKey> readRequiredKeys(const std::string& source) {
    std::vector<RequiredKey> keys;
    std::istringstream lines(readFile(kRequiredKeysFolder / (source + ".keys")));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.starts_with("//")) {
            continue;
        }
        const auto firstTab = line.find('\t');
        const auto secondTab = line.find('\t', firstTab + 1);
        RequiredKey required{line.substr(0, firstTab), {}, {}};
        for (const auto& placeholder : splitWords(line.substr(firstTab + 1, secondTab - firstTab - 1))) {
            // "%@" or, with a position, "%1$@": the list gives them in argument order already.
            const auto conversion = placeholder.find('$');
            required.placeholders.push_back(
                placeholder.substr(conversion == std::string::npos ? 1 : conversion + 1));
        }
        const auto languages = line.substr(secondTab + 1);
        if (languages == "all") {
            required.languages.assign(kQMLocalizationLanguageAllCases.begin(),
                                      kQMLocalizationLanguageAllCases.end());
        } else {
            for (const auto& code : splitWords(languages)) {
                required.languages.push_back(QMLocalizationLanguageFromCode(code).value());
            }
        }
        keys.push_back(std::move(required));
    }
    return keys;
}

// The conversions of a text in argument order (positions put them in order).
std::vector<std::string> placeholdersOf(std::string_view text) {
    std::vector<std::pair<std::uint32_t, std::string>> found;
    for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at)) {
        const auto token = QMLocalizationScanPlaceholder(text, at);
        if (token.kind == QMLocalizationPlaceholderToken::Kind::placeholder) {
            found.emplace_back(token.position == 0 ? static_cast<std::uint32_t>(found.size() + 1)
                                                   : token.position,
                               std::string(token.spelling));
        }
        at += token.length;
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> spellings;
    for (auto& [position, spelling] : found) {
        spellings.push_back(std::move(spelling));
    }
    return spellings;
}

class RequiredKeys : public testing::TestWithParam<const char*> {};

TEST_P(RequiredKeys, EveryKeyIsInItsLanguagesWithItsPlaceholders) {
    const std::string source = GetParam();
    const auto required = readRequiredKeys(source);
    ASSERT_FALSE(required.empty()) << source;
    const auto& tables = QMLocalizationTableSet::builtIn().sourceStrings(source);
    std::vector<std::string> problems;
    for (const auto& entry : required) {
        for (const auto language : kQMLocalizationLanguageAllCases) {
            const bool wanted =
                std::find(entry.languages.begin(), entry.languages.end(), language) != entry.languages.end();
            const auto text = tables.find(entry.key, language);
            const auto code = std::string(QMLocalizationLanguageCode(language));
            if (wanted && !text) {
                problems.push_back(entry.key + " missing in " + code);
            } else if (!wanted && text) {
                problems.push_back(entry.key + " must fall back to English in " + code);
            } else if (text && placeholdersOf(*text) != entry.placeholders) {
                problems.push_back(entry.key + " has other placeholders in " + code);
            }
        }
    }
    std::string report;
    for (std::size_t index = 0; index < problems.size() && index < 40; ++index) {
        report += problems[index] + "\n";
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems in " << source << ", first ones:\n"
                                  << report;
}

INSTANTIATE_TEST_SUITE_P(ProgramTables, RequiredKeys,
                         testing::Values("Main", "LocalizationSupplement", "NetworkCloudLocalization",
                                         "HardwareFrontMeterLocalization", "ObjectCutoutLocalization",
                                         "AccentColorLocalization", "QMLegalLocalization"));

std::vector<QMLocalizationStringsEntry> readQuotedTexts(const char* file) {
    auto entries = QMLocalizationParseStrings(readFile(kRequiredKeysFolder / file));
    EXPECT_TRUE(entries.hasValue()) << file;
    return entries ? *entries : std::vector<QMLocalizationStringsEntry>{};
}

TEST(RequiredTexts, EnglishTextsReadWordForWord) {
    const auto quoted = readQuotedTexts("QuotedEnglish.strings");
    ASSERT_FALSE(quoted.empty());
    for (const auto& entry : quoted) {
        EXPECT_EQ(LocalizationManager::directTranslation(entry.key, QMLocalizationLanguage::english),
                  std::optional<std::string_view>(entry.text))
            << entry.key;
    }
}

TEST(RequiredTexts, LegalEnglishTextsReadWordForWord) {
    const auto quoted = readQuotedTexts("QuotedLegalEnglish.strings");
    ASSERT_FALSE(quoted.empty());
    const auto& legal = QMLocalizationTableSet::builtIn().sourceStrings("QMLegalLocalization");
    for (const auto& entry : quoted) {
        EXPECT_EQ(legal.find(entry.key, QMLocalizationLanguage::english),
                  std::optional<std::string_view>(entry.text))
            << entry.key;
    }
}

} // namespace
