#include "QMLocalizationTableAudit.h"

#include "QMLocalizationTableSet.h"

#include <QMLocalization/QMLocalizationFormat.h>
#include <map>
#include <sstream>

namespace {

std::string describeSignature(const QMLocalizationPlaceholderSignature& signature) {
    std::string text = "(";
    for (std::size_t i = 0; i < signature.conversions.size(); ++i) {
        text += (i ? " %" : "%") + signature.conversions[i];
    }
    return text + ")";
}

} // namespace

std::vector<QMLocalizationAuditFinding>
QMLocalizationAuditDuplicateKeys(const QMLocalizationCatalog& catalog) {
    std::vector<QMLocalizationAuditFinding> findings;
    for (const auto& source : catalog.sources) {
        std::array<std::map<std::string_view, std::string_view>, kQMLocalizationLanguageCount> firstOrigin;
        for (const auto& part : source.parts) {
            for (const auto& table : part.tables) {
                auto& seen = firstOrigin[QMLocalizationLanguageIndex(table.language)];
                for (const auto& entry : table.entries) {
                    const auto [found, inserted] = seen.emplace(catalog.key(entry), table.origin);
                    if (!inserted) {
                        findings.push_back({std::string(table.origin), std::string(catalog.key(entry)),
                                            "key already defined in " + std::string(found->second)});
                    }
                }
            }
        }
    }
    return findings;
}

std::vector<QMLocalizationAuditFinding>
QMLocalizationAuditPlaceholders(const QMLocalizationCatalog& catalog) {
    std::vector<QMLocalizationAuditFinding> findings;
    const QMLocalizationTableSet tables(catalog);
    for (const auto& source : catalog.sources) {
        // A merged source's English reference is the assembled English table: a translation in a
        // later source may stand for a key whose English text lies in an earlier one.
        const auto& english = (source.merged ? tables.assembled() : tables.sourceStrings(source.name))
                                  .table(QMLocalizationLanguage::english);
        for (const auto& part : source.parts) {
            for (const auto& table : part.tables) {
                for (const auto& entry : table.entries) {
                    const std::string_view key = catalog.key(entry);
                    const auto signature = QMLocalizationPlaceholders(catalog.text(entry));
                    auto report = [&](std::string problem) {
                        findings.push_back({std::string(table.origin), std::string(key), std::move(problem)});
                    };
                    if (signature.inconsistent) {
                        report("placeholders cannot be formatted " + describeSignature(signature));
                        continue;
                    }
                    if (table.language == QMLocalizationLanguage::english) {
                        continue;
                    }
                    const auto reference = english.find(key);
                    if (reference == english.end()) {
                        report("no English text to compare against");
                        continue;
                    }
                    const auto expected = QMLocalizationPlaceholders(reference->second);
                    if (!expected.inconsistent && signature.conversions != expected.conversions) {
                        report("placeholders " + describeSignature(signature) + " differ from English " +
                               describeSignature(expected));
                    }
                }
            }
        }
    }
    return findings;
}

std::string QMLocalizationDescribeFindings(const std::vector<QMLocalizationAuditFinding>& findings) {
    std::ostringstream out;
    for (const auto& finding : findings) {
        out << finding.origin << ": \"" << finding.key << "\": " << finding.problem << "\n";
    }
    return out.str();
}
