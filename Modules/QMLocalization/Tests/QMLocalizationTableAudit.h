#pragma once
// Table checks for the tests: walk a compiled catalogue and report what the table files get wrong.
// Each finding names the file, the key and the problem, so a failing test says what to fix.
//
//   - a key written twice in one source and language (across all the source's parts);
//   - a translation whose placeholders differ from its English text's (the same conversions for
//     the same arguments; a positional translation may reorder them), a text whose placeholders
//     cannot be formatted, and a key with no English text to compare against.

#include "QMLocalizationCatalog.h"

#include <string>
#include <vector>

struct QMLocalizationAuditFinding {
    std::string origin;
    std::string key;
    std::string problem;

    friend bool operator==(const QMLocalizationAuditFinding&, const QMLocalizationAuditFinding&) = default;
};

std::vector<QMLocalizationAuditFinding>
QMLocalizationAuditDuplicateKeys(const QMLocalizationCatalog& catalog);
std::vector<QMLocalizationAuditFinding> QMLocalizationAuditPlaceholders(const QMLocalizationCatalog& catalog);

// One line per finding, for test failure messages.
std::string QMLocalizationDescribeFindings(const std::vector<QMLocalizationAuditFinding>& findings);
