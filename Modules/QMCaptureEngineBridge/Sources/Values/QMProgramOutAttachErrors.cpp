#include <QMCaptureEngineBridge/Values/QMProgramOutAttachErrors.h>

namespace {

constexpr std::size_t kMaximumTextBytes = 384;
constexpr std::size_t kTagCloseLimit = 80;

std::string normalisedAttachError(const std::string& text) {
    if (text.empty()) {
        return "[SDI_OUTPUT_ATTACH_REFUSED] stage=attach_unknown";
    }
    std::string normalised = text;
    const auto close = text.find(']');
    if (text.front() != '[' || close == std::string::npos || close > kTagCloseLimit) {
        normalised = "[SDI_OUTPUT_ATTACH_REFUSED] stage=attach_detail detail=" + text;
    }
    for (char& c : normalised) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    if (normalised.size() > kMaximumTextBytes) {
        std::size_t cut = kMaximumTextBytes;
        // Never cut before a continuation byte: that would split a character.
        while (cut > 0 && (static_cast<unsigned char>(normalised[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        normalised.resize(cut);
    }
    return normalised;
}

} // namespace

bool QMRecordProgramOutAttachError(QMProgramOutAttachErrorMap& errors, std::int64_t targetID,
                                   const std::string& text) {
    if (targetID == 0) {
        return false;
    }
    std::string normalised = normalisedAttachError(text);
    auto [entry, inserted] = errors.try_emplace(targetID, normalised);
    if (inserted) {
        return true;
    }
    const bool changed = entry->second != normalised;
    entry->second = std::move(normalised);
    return changed;
}

bool QMApplyProgramOutRuntimeReceipt(QMProgramOutAttachErrorMap& errors,
                                     QMProgramOutFailedTargetsBySource& failed, std::int64_t sourceID,
                                     std::int64_t targetID, bool attached, const std::string& errorText) {
    if (attached) {
        bool changed = errors.erase(targetID) > 0;
        if (const auto source = failed.find(sourceID); source != failed.end()) {
            changed = source->second.erase(targetID) > 0 || changed;
            if (source->second.empty()) {
                failed.erase(source);
            }
        }
        return changed;
    }
    const bool recorded = QMRecordProgramOutAttachError(errors, targetID, errorText);
    const bool added = failed[sourceID].insert(targetID).second;
    return recorded || added;
}
