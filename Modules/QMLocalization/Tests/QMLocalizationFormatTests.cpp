#include <QMLocalization/QMLocalizationFormat.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <locale>
#include <vector>

namespace {

using Arg = QMLocalizationFormatArgument;
using Error = QMLocalizationFormatError;

struct Row {
    const char* name;
    const char* format;
    std::vector<Arg> arguments;
    const char* expected;
};

std::string formatted(const char* format, const std::vector<Arg>& arguments) {
    const auto result = QMLocalizationFormat(format, arguments);
    return result ? result.value() : "<error " + std::to_string(static_cast<int>(result.error())) + ">";
}

} // namespace

TEST(QMLocalizationFormat, EveryPlaceholderForm) {
    const std::vector<Row> rows = {
        {"object", "Camera %@ ready", {"A"}, "Camera A ready"},
        {"object from std::string", "%@", {std::string("é 日本")}, "é 日本"},
        {"object null pointer", "%@", {static_cast<const char*>(nullptr)}, "(null)"},
        {"d", "%d files", {42}, "42 files"},
        {"d negative", "%d", {-7}, "-7"},
        {"d 64-bit in full", "%d", {std::int64_t{5'000'000'000}}, "5000000000"},
        {"d from unsigned size", "%d", {std::size_t{12}}, "12"},
        {"lld min", "%lld", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"llu max", "%llu", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
        {"llu from non-negative signed", "%llu", {3}, "3"},
        {".1f", "%.1f dB", {-3.25}, "-3.2 dB"},
        {".2f", "%.2f", {2.0 / 3.0}, "0.67"},
        {".3f", "%.3f", {1.0005}, "1.000"},
        {".5f", "%.5f", {3.14159265}, "3.14159"},
        {".6f", "%.6f", {1e-7}, "0.000000"},
        {".0f", "%.0f", {2.5}, "2"},
        {"f from float", "%.1f", {1.5f}, "1.5"},
        {"f large", "%.1f", {1e20}, "100000000000000000000.0"},
        {"f infinity", "%.2f", {std::numeric_limits<double>::infinity()}, "inf"},
        {"f nan", "%.2f", {std::numeric_limits<double>::quiet_NaN()}, "nan"},
        {"percent", "%d%% done", {80}, "80% done"},
        {"percent only", "100%%", {}, "100%"},
        {"no placeholders", "Plain text", {}, "Plain text"},
        {"empty", "", {}, ""},
        {"sequence of kinds", "%@: %d of %llu at %.2f", {"cam", -1, 2u, 0.5}, "cam: -1 of 2 at 0.50"},
        {"positional pair", "%1$@ / %2$@", {"bit", "value"}, "bit / value"},
        {"positional reordered", "%2$@ de %1$@", {"A", "B"}, "B de A"},
        {"positional repeated", "%1$@-%1$@ %2$d", {"x", 3}, "x-x 3"},
        {"positional other kinds", "%2$.1f %1$lld", {7, 0.25}, "0.2 7"},
        {"adjacent", "%@%@", {"a", "b"}, "ab"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(formatted(row.format, row.arguments), row.expected);
    }
}

TEST(QMLocalizationFormat, MalformedTextsAndMismatchesAreRefusals) {
    struct Refusal {
        const char* name;
        const char* format;
        std::vector<Arg> arguments;
        Error error;
    };
    const std::vector<Refusal> rows = {
        {"trailing percent", "50%", {}, Error::malformedPlaceholder},
        {"lone percent before space", "50% off", {}, Error::malformedPlaceholder},
        {"unknown conversion s", "%s", {"x"}, Error::malformedPlaceholder},
        {"unknown conversion x", "%x", {1}, Error::malformedPlaceholder},
        {"ld is not a form", "%ld", {1}, Error::malformedPlaceholder},
        {"lu is not a form", "%lu", {1u}, Error::malformedPlaceholder},
        {"ll without conversion", "%ll", {1}, Error::malformedPlaceholder},
        {"plain f", "%f", {1.0}, Error::malformedPlaceholder},
        {"precision without digits", "%.f", {1.0}, Error::malformedPlaceholder},
        {"precision too long", "%.123f", {1.0}, Error::malformedPlaceholder},
        {"precision above 17", "%.18f", {1.0}, Error::malformedPlaceholder},
        {"width flag", "%5d", {1}, Error::malformedPlaceholder},
        {"zero flag", "%02d", {1}, Error::malformedPlaceholder},
        {"position zero", "%0$@", {"x"}, Error::malformedPlaceholder},
        {"position without conversion", "%1$", {"x"}, Error::malformedPlaceholder},
        {"position without dollar", "%1@", {"x"}, Error::malformedPlaceholder},
        {"position too large", "%100$@", {"x"}, Error::malformedPlaceholder},
        {"positions mixed with plain", "%1$@ %@", {"a", "b"}, Error::malformedPlaceholder},
        {"too few arguments", "%@ and %@", {"a"}, Error::argumentCountMismatch},
        {"no arguments", "%d", {}, Error::argumentCountMismatch},
        {"too many arguments", "%@", {"a", "b"}, Error::argumentCountMismatch},
        {"arguments for a plain text", "plain", {1}, Error::argumentCountMismatch},
        {"position beyond arguments", "%2$@", {"a"}, Error::argumentCountMismatch},
        {"position gap", "%1$@ %3$@", {"a", "b", "c"}, Error::argumentCountMismatch},
        {"number for object", "%@", {1}, Error::argumentTypeMismatch},
        {"text for integer", "%d", {"1"}, Error::argumentTypeMismatch},
        {"double for integer", "%d", {1.0}, Error::argumentTypeMismatch},
        {"integer for double", "%.1f", {1}, Error::argumentTypeMismatch},
        {"negative for unsigned", "%llu", {-1}, Error::argumentTypeMismatch},
        {"unsigned beyond signed range",
         "%lld",
         {std::numeric_limits<std::uint64_t>::max()},
         Error::argumentTypeMismatch},
        {"positional kind mismatch", "%2$d %1$@", {"a", "b"}, Error::argumentTypeMismatch},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = QMLocalizationFormat(row.format, row.arguments);
        ASSERT_FALSE(result.hasValue());
        EXPECT_EQ(result.error(), row.error);
    }
}

TEST(QMLocalizationFormat, UsesNoLocale) {
    // A global C++ locale with a comma decimal separator and digit grouping must change nothing.
    struct CommaPunct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    const auto result = QMLocalizationFormat("%.2f %d", {1234.5, 1234567});
    std::locale::global(previous);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result.value(), "1234.50 1234567");
}

TEST(QMLocalizationFormat, FuzzedTextsNeverReadPastTheirArguments) {
    // Every text built from a small alphabet of placeholder pieces either formats or refuses;
    // under the address sanitizer this also proves no read past the text or the arguments.
    const std::vector<std::string> pieces = {"%", "@", "d", "l", "u", ".", "1", "$", "f", "%%", "x", "9"};
    const std::vector<Arg> arguments = {"a", 1};
    std::size_t formattedCount = 0;
    for (std::size_t n = 0; n < 12 * 12 * 12 * 12; ++n) {
        std::string text;
        for (std::size_t i = 0, rest = n; i < 4; ++i, rest /= 12) {
            text += pieces[rest % 12];
        }
        const auto result = QMLocalizationFormat(text, arguments);
        if (result) {
            ++formattedCount;
            EXPECT_LE(result->size(), text.size() + 2);
        }
    }
    // "%@%d" and a few relatives format; most of the alphabet does not.
    EXPECT_GT(formattedCount, 0u);
}

TEST(QMLocalizationPlaceholders, SignatureByArgument) {
    struct SignatureRow {
        const char* text;
        std::vector<std::string> conversions;
        bool inconsistent;
    };
    const std::vector<SignatureRow> rows = {
        {"no placeholders", {}, false},
        {"%@ of %d", {"@", "d"}, false},
        {"%1$@ of %2$d", {"@", "d"}, false},
        {"%2$d: %1$@", {"@", "d"}, false},
        {"%lld %llu %.1f %.2f %.3f %.5f %.6f", {"lld", "llu", ".1f", ".2f", ".3f", ".5f", ".6f"}, false},
        {"100% sure, 50%% done", {}, false},
        {"%1$@ %1$@", {"@"}, false},
        {"%1$@ %1$d", {"d"}, true},
        {"%1$@ %@", {"@", "@"}, true},
        {"%2$@ only", {"", "@"}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto signature = QMLocalizationPlaceholders(row.text);
        EXPECT_EQ(signature.conversions, row.conversions);
        EXPECT_EQ(signature.inconsistent, row.inconsistent);
    }
}
