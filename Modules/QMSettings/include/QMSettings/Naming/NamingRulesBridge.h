#pragma once
// The settings layer's only door to the rules core's naming functions: each operation turns values
// into the byte payload of one rules-core function, calls it, and turns the answer back into values.
// Results of unknown length are measured then filled: a first call without a buffer answers the
// length, a second call fills a buffer of exactly that length, and the two answers must agree.
//
// Texts are UTF-8. Where an operation says NFC, texts are brought to canonical composition before
// they are encoded, so canonically equivalent texts compare equal; other texts go byte for byte.
// A refusal of the rules core comes back as no value or false; nothing throws.
//
// A caseless namespace of pure functions: it keeps no state and every operation may be called from
// any thread at the same time.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class NamingRulesBridge {
public:
    NamingRulesBridge() = delete;

    using Bytes = std::vector<std::uint8_t>;

    // The text operations of the rules core (first argument of bytes() and text()).
    enum Operation : std::uint32_t {
        shortClipID = 1,
        clipIdentityPart = 2,
        xmlText = 3,
        shotBump = 4,
        shotReset = 5,
        letters = 6,
        timecodeText = 7,
        counterText = 8,
        reelBump = 9,
        templateParse = 10,
        paddedNumber = 11,
        letterValue = 12,
        innerText = 13,
        render = 14,
        placeholder = 16,
        templatePrint = 17,
        filenameClipName = 18,
        clipPolicyTwo = 19,
        clipPolicyFour = 20,
        filenameSanitize = 21,
    };

    // A camera clip identity: its core and its suffix (see clipIdentityPart).
    struct ClipIdentity {
        std::string core;
        std::string suffix;
        friend bool operator==(const ClipIdentity&, const ClipIdentity&) = default;
    };

    // True when the snapshot holds at most 12 entries, every key is one of the known naming keys
    // (after NFC) and every value is at most 4096 bytes of valid text (see validText).
    static bool namingSnapshotValid(const std::map<std::string, std::string>& snapshot);
    // True when every key (NFC) equals some allowed member (NFC) byte for byte; no keys is true.
    static bool keysAllowed(const std::vector<std::string>& keys, const std::set<std::string>& allowed);
    // Clip policy operation 19 or 20: the option flag and the names; true when the answer is 1.
    static bool clipPolicy(std::uint32_t operation, bool enabled, const std::vector<std::string>& strings);

    // Text operation `operation` on a payload, measured then filled; none when refused or when the
    // two answers differ.
    static std::optional<Bytes> bytes(std::uint32_t operation, const Bytes& payload, std::int64_t arg0,
                                      std::int64_t arg1);
    // The same on the UTF-8 bytes of value; none when refused or when the result is not valid UTF-8.
    static std::optional<std::string> text(std::uint32_t operation, std::string_view value, std::int64_t arg0,
                                           std::int64_t arg1);

    // The name made safe for a file name: every grapheme cluster that is a single space, ", *, /, :,
    // <, >, ?, \, | or control character becomes "_" (longer clusters, so every character outside
    // ASCII, stay whole); a "/" or NUL byte left inside a longer cluster becomes "_" as well, so no
    // value can split or end a path; then dots and spaces are trimmed at both ends, which also empties
    // "." and "..". No length limit applies: the caller that forms the whole file name bounds it.
    static std::string sanitizedFilename(std::string_view name);

    // The Final Cut event name and keyword resolution over a payload built by the NLE naming code,
    // passed through unchanged; one call with a buffer of the payload length plus 256 bytes.
    static std::optional<Bytes> nleResolve(const Bytes& payload);

    static bool finite(double x);
    // Finite and 4 <= x <= 1200.
    static bool focalAllowed(double x);
    // Both absent: true; one absent: false; else equal().
    static bool optionalEqual(const std::optional<std::string>& a, const std::optional<std::string>& b);
    // Byte equality after NFC: canonically equivalent texts are equal; letter case matters.
    static bool equal(std::string_view a, std::string_view b);
    // At most maximumBytes (a negative limit counts as 0) of valid UTF-8 without a scalar below
    // U+0020, U+007F, U+2028 or U+2029.
    static bool validText(std::string_view value, std::int64_t maximumBytes);
    // True when the grapheme cluster is one byte that sanitizedFilename replaces.
    static bool replacesFilenameGrapheme(std::string_view grapheme);
    static bool nonempty(std::string_view value);
    // True for the twelve naming snapshot keys, compared exactly.
    static bool knownNamingKey(std::string_view key);
    // The token code of a placeholder name and optional parameter (kind in the low byte, format code
    // in the second byte); 26 for "date", 27 for "time", 0 when unknown.
    static std::uint32_t tokenCode(std::string_view name, std::optional<std::string_view> param);
    // Cores equal (NFC) and either suffix empty or both suffixes equal (NFC).
    static bool sameIdentity(const ClipIdentity& a, const ClipIdentity& b);
    static bool useManualClip(bool userEdited, std::string_view trimmedManual);
    // With a continuation: frozen when the continuation is true and frozen is given, else base.
    // Without: base outside live test; in live test frozen, else active, else max(next, 1).
    static std::int64_t recordingCounter(std::int64_t base, std::optional<bool> continuation,
                                         std::optional<std::int64_t> frozen, bool liveTest,
                                         std::optional<std::int64_t> active, std::int64_t next);
};
