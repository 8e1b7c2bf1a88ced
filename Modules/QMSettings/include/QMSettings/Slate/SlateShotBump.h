#pragma once
// The slate's shot rules: stepping a shot up or down, starting it again when the scene is bumped,
// and converting set-up letters to and from their values (bijective base 26: A 1, Z 26, AA 27).
// A shot is either a number padded to the slate's counter width ("012") or letters after an
// optional number ("12A", "B"); other shapes are left alone. The rules core does the arithmetic.
// Counter widths count from 1 to 100,000 (a smaller width as 1, a larger as 100,000).
// A caseless namespace of pure functions; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class SlateShotBump {
public:
    SlateShotBump() = delete;

    // The most letters a shot may have and still be stepped.
    static constexpr std::int64_t maximumLetterColumns = 4;
    // The value of the largest shot letters a step gives ("ZZZZ", 475,254).
    static std::int64_t maximumLetterValue();

    // The shot, trimmed of spaces and tabs, stepped by delta: a number stays at least 1 and is
    // padded to the counter width; letters stay within A and ZZZZ and come back in upper case.
    static std::string bumped(std::string_view shot, std::int64_t delta, std::int64_t counterWidth);
    // The first shot after a scene bump: the shot's number followed by "A" for a lettered shot,
    // otherwise "1" padded to the counter width.
    static std::string resetShotString(std::string_view shot, std::int64_t counterWidth);
    // The letters of a value; values below 1 give "A".
    static std::string letterString(std::int64_t value);
    // The value of letters of either case; none for anything else or a value beyond 64 bits.
    static std::optional<std::int64_t> letterValue(std::string_view letters);
};
