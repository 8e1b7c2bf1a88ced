#include "Naming/NamingRulesPayload.h"

#include <QMSettings/Naming/NamingRulesBridge.h>
#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <RulesCore/qm_core_naming.h>
#include <RulesCore/qm_core_report.h>
#include <algorithm>
#include <cassert>

namespace {

const std::uint8_t* bytesOf(std::string_view text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

bool isTrue(qm_core_bool answer) {
    return answer != 0;
}

// The largest payload the single-call resolution accepts: its buffer must stay addressable.
constexpr std::uint64_t kMaximumResolvePayload = 0x7FFFFFFFFFFFFF00ULL;
constexpr std::size_t kResolveHeadroom = 256;

} // namespace

bool NamingRulesBridge::namingSnapshotValid(const std::map<std::string, std::string>& snapshot) {
    NamingRulesPayload payload;
    payload.u64(snapshot.size());
    for (const auto& [key, value] : snapshot) {
        payload.text(naming_unicode::nfc(key)).text(value);
    }
    return isTrue(qm_core_naming_snapshot_valid(payload.bytes().data(), payload.bytes().size()));
}

bool NamingRulesBridge::keysAllowed(const std::vector<std::string>& keys,
                                    const std::set<std::string>& allowed) {
    NamingRulesPayload payload;
    payload.u64(allowed.size());
    for (const std::string& member : allowed) {
        payload.text(naming_unicode::nfc(member));
    }
    payload.u64(keys.size());
    for (const std::string& key : keys) {
        payload.text(naming_unicode::nfc(key));
    }
    return isTrue(qm_core_naming_keys_allowed(payload.bytes().data(), payload.bytes().size()));
}

bool NamingRulesBridge::clipPolicy(std::uint32_t operation, bool enabled,
                                   const std::vector<std::string>& strings) {
    NamingRulesPayload payload;
    payload.byte(enabled ? 1 : 0);
    for (const std::string& value : strings) {
        payload.text(value);
    }
    const auto answer = bytes(operation, payload.bytes(), 0, 0);
    return answer && answer->size() == 1 && (*answer)[0] == 1;
}

std::optional<NamingRulesBridge::Bytes> NamingRulesBridge::bytes(std::uint32_t operation,
                                                                 const Bytes& payload, std::int64_t arg0,
                                                                 std::int64_t arg1) {
    const std::int64_t measured =
        qm_core_naming_text(operation, payload.data(), payload.size(), arg0, arg1, nullptr, 0);
    if (measured < 0) {
        return std::nullopt;
    }
    Bytes result(static_cast<std::size_t>(measured), 0);
    const std::int64_t filled = qm_core_naming_text(operation, payload.data(), payload.size(), arg0, arg1,
                                                    result.data(), result.size());
    if (filled != measured) {
        return std::nullopt;
    }
    return result;
}

std::optional<std::string> NamingRulesBridge::text(std::uint32_t operation, std::string_view value,
                                                   std::int64_t arg0, std::int64_t arg1) {
    const auto result = bytes(operation, Bytes(value.begin(), value.end()), arg0, arg1);
    if (!result) {
        return std::nullopt;
    }
    std::string decoded(result->begin(), result->end());
    if (!naming_unicode::isValidUTF8(decoded)) {
        return std::nullopt;
    }
    return decoded;
}

std::string NamingRulesBridge::sanitizedFilename(std::string_view name) {
    // The tape marks the first byte of every grapheme cluster, so that the rules core replaces only
    // characters that stand alone and never cuts a cluster apart.
    Bytes tape;
    tape.reserve(name.size());
    for (std::size_t length : naming_unicode::graphemeClusterLengths(name)) {
        tape.push_back(1);
        tape.insert(tape.end(), length - 1, 0);
    }
    NamingRulesPayload payload;
    payload.u64(name.size()).raw(name).raw(tape);
    const auto result = bytes(filenameSanitize, payload.bytes(), 0, 0);
    assert(result && "the sanitise payload is always well formed");
    std::string cleaned = result ? naming_unicode::repairedUTF8(std::string_view(
                                       reinterpret_cast<const char*>(result->data()), result->size()))
                                 : naming_unicode::repairedUTF8(name);
    // A slash or NUL joined to a combining mark (or after a prepended mark) survives the cluster
    // rule, yet would still split the path or end it: it must never reach a file name.
    std::replace_if(
        cleaned.begin(), cleaned.end(), [](char c) { return c == '/' || c == '\0'; }, '_');
    const std::size_t begin = cleaned.find_first_not_of(". ");
    if (begin == std::string::npos) {
        return std::string();
    }
    const std::size_t end = cleaned.find_last_not_of(". ");
    return cleaned.substr(begin, end - begin + 1);
}

std::optional<NamingRulesBridge::Bytes> NamingRulesBridge::nleResolve(const Bytes& payload) {
    if (payload.size() >= kMaximumResolvePayload) {
        return std::nullopt;
    }
    Bytes result(payload.size() + kResolveHeadroom, 0);
    const std::int64_t answer =
        qm_core_naming_resolve(payload.data(), payload.size(), result.data(), result.size());
    if (answer < 0 || static_cast<std::uint64_t>(answer) > result.size()) {
        return std::nullopt;
    }
    result.resize(static_cast<std::size_t>(answer));
    return result;
}

bool NamingRulesBridge::finite(double x) {
    return isTrue(qm_core_naming_finite(x));
}

bool NamingRulesBridge::focalAllowed(double x) {
    return isTrue(qm_core_naming_focal_allowed(x));
}

bool NamingRulesBridge::optionalEqual(const std::optional<std::string>& a,
                                      const std::optional<std::string>& b) {
    const std::string composedA = a ? naming_unicode::nfc(*a) : std::string();
    const std::string composedB = b ? naming_unicode::nfc(*b) : std::string();
    return isTrue(qm_core_naming_optional_equal(bytesOf(composedA), a ? composedA.size() : 0, a ? 1 : 0,
                                                bytesOf(composedB), b ? composedB.size() : 0, b ? 1 : 0));
}

bool NamingRulesBridge::equal(std::string_view a, std::string_view b) {
    const std::string composedA = naming_unicode::nfc(a);
    const std::string composedB = naming_unicode::nfc(b);
    return isTrue(
        qm_core_naming_equal(bytesOf(composedA), composedA.size(), bytesOf(composedB), composedB.size()));
}

bool NamingRulesBridge::validText(std::string_view value, std::int64_t maximumBytes) {
    const auto limit = static_cast<std::uint64_t>(maximumBytes < 0 ? 0 : maximumBytes);
    return isTrue(qm_core_naming_valid_text(bytesOf(value), value.size(), limit));
}

bool NamingRulesBridge::replacesFilenameGrapheme(std::string_view grapheme) {
    return isTrue(qm_core_naming_grapheme_replace(bytesOf(grapheme), grapheme.size()));
}

bool NamingRulesBridge::nonempty(std::string_view value) {
    // A pointer that is never null, so that only the length decides.
    static constexpr std::uint8_t kNothing = 0;
    return isTrue(qm_core_naming_nonempty(value.empty() ? &kNothing : bytesOf(value), value.size()));
}

bool NamingRulesBridge::knownNamingKey(std::string_view key) {
    return isTrue(qm_core_naming_known_key(bytesOf(key), key.size()));
}

std::uint32_t NamingRulesBridge::tokenCode(std::string_view name, std::optional<std::string_view> param) {
    const std::string_view parameter = param.value_or(std::string_view());
    return qm_core_naming_token_code(bytesOf(name), name.size(), bytesOf(parameter), parameter.size(),
                                     param ? 1 : 0);
}

bool NamingRulesBridge::sameIdentity(const ClipIdentity& a, const ClipIdentity& b) {
    const std::string coreA = naming_unicode::nfc(a.core);
    const std::string suffixA = naming_unicode::nfc(a.suffix);
    const std::string coreB = naming_unicode::nfc(b.core);
    const std::string suffixB = naming_unicode::nfc(b.suffix);
    return isTrue(qm_core_naming_identity_same(bytesOf(coreA), coreA.size(), bytesOf(suffixA), suffixA.size(),
                                               bytesOf(coreB), coreB.size(), bytesOf(suffixB),
                                               suffixB.size()));
}

bool NamingRulesBridge::useManualClip(bool userEdited, std::string_view trimmedManual) {
    return isTrue(qm_core_naming_use_manual_clip(userEdited ? 1 : 0, trimmedManual.size()));
}

std::int64_t NamingRulesBridge::recordingCounter(std::int64_t base, std::optional<bool> continuation,
                                                 std::optional<std::int64_t> frozen, bool liveTest,
                                                 std::optional<std::int64_t> active, std::int64_t next) {
    std::uint32_t flags = 0;
    if (continuation) {
        flags |= QM_CORE_COUNTER_CONTINUATION_GIVEN;
        if (*continuation) {
            flags |= QM_CORE_COUNTER_CONTINUATION_TEST_CLIP;
        }
    }
    if (frozen) {
        flags |= QM_CORE_COUNTER_FROZEN_GIVEN;
    }
    if (liveTest) {
        flags |= QM_CORE_COUNTER_LIVE_TEST;
    }
    if (active) {
        flags |= QM_CORE_COUNTER_ACTIVE_GIVEN;
    }
    return qm_core_naming_recording_counter(base, frozen.value_or(0), active.value_or(0), next, flags);
}
