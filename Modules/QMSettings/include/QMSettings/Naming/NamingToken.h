#pragma once
// One element of a clip-name template: fixed text, or a placeholder for a slate value, a date or
// time part, timecode, a counter or a camera fact. Four kinds carry a payload: timecode (its
// TimecodeFormat), takeNumber and counter (each a CounterFormat) and literal (its text).
//
// Template text is what the operator edits, such as "S{scene}_C{shot}_T{take}-{cam}": placeholders
// in braces, a brace of literal text written twice. Parsing and printing run in the rules core, so
// that every part of the system reads and writes templates the same way; the text is cut into
// grapheme clusters here so that a brace joined to a combining mark is never taken for a brace.
// Texts are UTF-8; parseTemplate() reads ill-formed bytes as U+FFFD.
//
// Saved templates name each token by its kind's case name (see name(Kind), toSaved(), from()).
// A plain value: copy it freely; every member may be called from any thread. The built-in
// sequences and palettes are immutable and live for the whole process.

#include <QMSettings/Naming/CounterFormat.h>
#include <QMSettings/Naming/TimecodeFormat.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The stored form of one naming token (SavedNamingToken): the kind's case name and the texts of its
// payload. Written as a JSON object with "kind" (always) and "literal", "counterFormat",
// "timecodeFormat" (each only when present). NamingToken::toSaved() and NamingToken::from() convert.
// A plain value like the token.
struct SavedNamingToken {
    std::string kind;
    std::optional<std::string> literal;
    std::optional<std::string> counterFormat;
    std::optional<std::string> timecodeFormat;

    // Compares the kind and, pairwise, the three optional texts.
    friend bool operator==(const SavedNamingToken&, const SavedNamingToken&) = default;
};

struct NamingTemplateParseResult;

class NamingToken {
public:
    // The 25 kinds, in the order of their rules-core kind codes 1 to 25.
    enum class Kind : std::uint8_t {
        year,
        month,
        day,
        week,
        hour,
        minute,
        second,
        timecode,
        sourceName,
        destinationName,
        recordingName,
        folderName,
        avPresetName,
        reel,
        round,
        scene,
        shot,
        takeNumber,
        cameraLabel,
        destinationLetter,
        counter,
        episode,
        clipName,
        lensFocalMM,
        literal,
    };

    static constexpr std::array<Kind, 25> allKinds() {
        return {Kind::year,          Kind::month,
                Kind::day,           Kind::week,
                Kind::hour,          Kind::minute,
                Kind::second,        Kind::timecode,
                Kind::sourceName,    Kind::destinationName,
                Kind::recordingName, Kind::folderName,
                Kind::avPresetName,  Kind::reel,
                Kind::round,         Kind::scene,
                Kind::shot,          Kind::takeNumber,
                Kind::cameraLabel,   Kind::destinationLetter,
                Kind::counter,       Kind::episode,
                Kind::clipName,      Kind::lensFocalMM,
                Kind::literal};
    }

    // The case name of a kind, as saved templates write it ("takeNumber", "lensFocalMM", ...).
    static std::string_view name(Kind kind);
    // The kind of exactly that case name; none otherwise.
    static std::optional<Kind> kindNamed(std::string_view name);

    static NamingToken year() { return NamingToken(Kind::year); }
    static NamingToken month() { return NamingToken(Kind::month); }
    static NamingToken day() { return NamingToken(Kind::day); }
    static NamingToken week() { return NamingToken(Kind::week); }
    static NamingToken hour() { return NamingToken(Kind::hour); }
    static NamingToken minute() { return NamingToken(Kind::minute); }
    static NamingToken second() { return NamingToken(Kind::second); }
    static NamingToken timecode(TimecodeFormat format);
    static NamingToken sourceName() { return NamingToken(Kind::sourceName); }
    static NamingToken destinationName() { return NamingToken(Kind::destinationName); }
    static NamingToken recordingName() { return NamingToken(Kind::recordingName); }
    static NamingToken folderName() { return NamingToken(Kind::folderName); }
    static NamingToken avPresetName() { return NamingToken(Kind::avPresetName); }
    static NamingToken reel() { return NamingToken(Kind::reel); }
    static NamingToken round() { return NamingToken(Kind::round); }
    static NamingToken scene() { return NamingToken(Kind::scene); }
    static NamingToken shot() { return NamingToken(Kind::shot); }
    static NamingToken takeNumber(CounterFormat format);
    static NamingToken cameraLabel() { return NamingToken(Kind::cameraLabel); }
    static NamingToken destinationLetter() { return NamingToken(Kind::destinationLetter); }
    static NamingToken counter(CounterFormat format);
    static NamingToken episode() { return NamingToken(Kind::episode); }
    static NamingToken clipName() { return NamingToken(Kind::clipName); }
    static NamingToken lensFocalMM() { return NamingToken(Kind::lensFocalMM); }
    static NamingToken literal(std::string text);

    Kind kind() const { return kind_; }
    // The payloads: present only for the kinds that carry them.
    std::optional<TimecodeFormat> timecodeFormat() const;
    // The format of a takeNumber or counter token.
    std::optional<CounterFormat> counterFormat() const;
    std::optional<std::string> literalText() const;

    bool isLiteral() const { return kind_ == Kind::literal; }
    // The rules core's code of the token: the kind (1 to 25, in the order of Kind) in the low byte,
    // the format code of a timecode, take or counter payload in the second byte.
    std::uint32_t rulesCoreCode() const;
    // The token of a rules-core kind code 1 to 24 and format code; none for any other kind, or a
    // format code that names no format of a timecode, take or counter kind.
    static std::optional<NamingToken> fromRulesCoreCode(std::uint32_t kindCode, std::uint32_t formatCode);
    // The name shown on palette chips: "Scene", "TC(HHMMSS)", "Take(001)", a quoted literal, ...
    std::string displayName() const;
    // The token as template text: "{scene}", "{take:001}", a literal with its braces doubled.
    std::string templatePlaceholder() const;

    // Template text to tokens, with the unknown placeholders and whether a brace was unbalanced.
    static NamingTemplateParseResult parseTemplateDiagnosingBraces(std::string_view text);
    static std::vector<NamingToken> parseTemplate(std::string_view text);
    // Tokens to template text: the tokens' placeholders one after another. Parsing the result gives
    // the tokens back, except that adjacent literals merge and empty literals disappear (and a
    // literal whose edge character joins the next brace into one grapheme keeps it as text).
    static std::string templateString(const std::vector<NamingToken>& tokens);

    // The built-in templates.
    static const std::vector<NamingToken>& sceneCutTakeCamFormat(); // S{scene}_C{shot}_T{take}-{cam}
    static const std::vector<NamingToken>& defaultFormat();         // the same as sceneCutTakeCamFormat
    static const std::vector<NamingToken>& timestampSourceFormat();
    static const std::vector<NamingToken>& cameraLetterFormat();
    static const std::vector<NamingToken>& slateStyleFormat();
    static const std::vector<NamingToken>& arriStyleFormat();
    static const std::vector<NamingToken>& arriWithSlateFormat();
    static const std::vector<NamingToken>& dramaFormat();
    static const std::vector<NamingToken>& testFormat();
    // The 24 tokens of the template editor's palette, and the 23 of automatic folder names (the same
    // without lensFocalMM).
    static const std::vector<NamingToken>& paletteTokens();
    static const std::vector<NamingToken>& autoFolderPaletteTokens();

    // The stored form: the kind's case name, the literal text of a literal, the raw value of a
    // counter or timecode format; the other fields absent.
    SavedNamingToken toSaved() const;
    // The token of a stored form; none when the kind is no kind's case name (matched exactly). A
    // missing or unknown format falls back to "01" (take), "001" (counter) or HHMMSS (timecode); a
    // literal without text is empty; the other kinds ignore every payload.
    static std::optional<NamingToken> from(const SavedNamingToken& saved);
    // Whether from() restores the stored form without substituting a default for a format it
    // cannot read: false when from() gives none, or when a present timecode, take or counter format
    // is no raw value of its format; true otherwise (an absent format included).
    static bool isRestorable(const SavedNamingToken& saved);

    // Equal by kind and payload; a literal compares its text exactly.
    friend bool operator==(const NamingToken&, const NamingToken&) = default;

private:
    explicit NamingToken(Kind kind) : kind_(kind) {}

    Kind kind_;
    // Unused payloads keep these fixed values, so that equality sees only the kind's own payload.
    TimecodeFormat timecodeFormat_ = TimecodeFormat::hhmmss;
    CounterFormat counterFormat_ = CounterFormat::auto_;
    std::string literal_;
};

template <> struct std::hash<NamingToken> {
    std::size_t operator()(const NamingToken& token) const noexcept;
};

// What parsing template text found: the tokens, the contents of placeholders that name no token
// (trimmed, as written), and whether a brace was left unbalanced.
struct NamingTemplateParseResult {
    std::vector<NamingToken> tokens;
    std::vector<std::string> unknown;
    bool unbalancedBraces = false;

    friend bool operator==(const NamingTemplateParseResult&, const NamingTemplateParseResult&) = default;
};
