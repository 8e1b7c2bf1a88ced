#pragma once
// Formatting of localised texts with their arguments, without any locale: numbers always use ASCII
// digits and "." as the decimal separator, whatever the process locale says.
//
// The placeholders a text may hold are the printf-family forms the tables use:
//   %@            a text argument
//   %d   %lld     a signed integer (printed in full, whatever its width)
//   %llu          an unsigned integer
//   %.Nf          a floating-point number with N decimals (N is one or two digits, at most 17)
//   %%            a literal percent sign
// and any of these with a position, "%1$@", "%2$d" and so on, so a translation may reorder its
// arguments. A text uses either positions everywhere or nowhere.
//
// Arguments are a typed list, never a C variadic list: formatting never reads past them. A text
// that is malformed, or whose placeholders do not match the arguments in number or kind, is a
// refusal, never undefined behaviour. Integers may cross signedness when the value fits (a
// non-negative count for %llu, an unsigned size for %d); text and number never mix, and an integer
// is not a floating-point number.
//
// Value types and pure functions: any thread.

#include <QMBase/QMExpected.h>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

class QMLocalizationFormatArgument {
public:
    using Storage = std::variant<std::string, std::int64_t, std::uint64_t, double>;

    QMLocalizationFormatArgument(std::string value) : storage_(std::move(value)) {}
    QMLocalizationFormatArgument(std::string_view value) : storage_(std::string(value)) {}
    // A null pointer is shown as "(null)", as the platform's formatter shows a missing object.
    QMLocalizationFormatArgument(const char* value) : storage_(std::string(value ? value : "(null)")) {}

    template <std::signed_integral T>
    requires(!std::same_as<T, char>) QMLocalizationFormatArgument(T value)
        : storage_(static_cast<std::int64_t>(value)) {}

    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) QMLocalizationFormatArgument(T value)
        : storage_(static_cast<std::uint64_t>(value)) {}

    template <std::floating_point T>
    QMLocalizationFormatArgument(T value) : storage_(static_cast<double>(value)) {}

    // A Boolean or a single character is never a format argument: both are almost always a mistake.
    QMLocalizationFormatArgument(bool) = delete;
    QMLocalizationFormatArgument(char) = delete;

    const Storage& storage() const { return storage_; }

    friend bool operator==(const QMLocalizationFormatArgument&,
                           const QMLocalizationFormatArgument&) = default;

private:
    Storage storage_;
};

enum class QMLocalizationFormatError : std::int32_t {
    // A "%" that starts none of the forms above, or positions mixed with plain placeholders.
    malformedPlaceholder = 1,
    // More or fewer arguments than the text asks for (with positions: an argument no placeholder
    // uses counts as a mismatch too).
    argumentCountMismatch = 2,
    // An argument of another kind than its placeholder, or an integer out of the placeholder's range.
    argumentTypeMismatch = 3,
};

// Formats `format` with `arguments`. A text without placeholders formats to itself with "%%"
// turned into "%", and only with no arguments.
QMExpected<std::string, QMLocalizationFormatError>
QMLocalizationFormat(std::string_view format, std::span<const QMLocalizationFormatArgument> arguments);

inline QMExpected<std::string, QMLocalizationFormatError>
QMLocalizationFormat(std::string_view format, std::initializer_list<QMLocalizationFormatArgument> arguments) {
    return QMLocalizationFormat(
        format, std::span<const QMLocalizationFormatArgument>(arguments.begin(), arguments.size()));
}

// The placeholders of a text as the arguments see them: for each argument, in argument order, the
// conversion its placeholder spells ("@", "d", "lld", "llu", ".2f", ...), without the position.
// "%@ of %d" and "%1$@ of %2$d" both give {"@", "d"}; "%2$d: %1$@" gives {"@", "d"} too.
// Texts that are only looked up may hold a lone "%"; it is not a placeholder and is skipped here.
struct QMLocalizationPlaceholderSignature {
    std::vector<std::string> conversions;
    // Positions mixed with plain placeholders, one position given two conversions, or a position
    // left unused below the highest one: such a text cannot be formatted.
    bool inconsistent = false;

    friend bool operator==(const QMLocalizationPlaceholderSignature&,
                           const QMLocalizationPlaceholderSignature&) = default;
};

QMLocalizationPlaceholderSignature QMLocalizationPlaceholders(std::string_view text);
