#pragma once
// Whether a lens aperture value is a T-stop or an f-number, or of undetermined kind. Stored as its
// raw value (the case name); reading is lenient: any other text, or a value that is not text, reads
// as unknown.
// This value belongs to camera HUD reading, which has no module of its own yet; it lives here beside
// the clip metadata and shot records that carry it.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class LensApertureKind {
public:
    enum Value : std::int32_t {
        tStop,
        fNumber,
        unknown,
    };

    constexpr LensApertureKind(Value value) : value_(value) {}

    static constexpr std::array<LensApertureKind, 3> allCases() { return {tStop, fNumber, unknown}; }
    // The case whose raw value is exactly the text; none otherwise.
    static std::optional<LensApertureKind> fromRawValue(std::string_view rawValue);
    // unknown (and none) give none; tStop and fNumber are kept.
    static std::optional<LensApertureKind> stored(std::optional<LensApertureKind> kind);

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;

    friend constexpr bool operator==(LensApertureKind, LensApertureKind) = default;

private:
    Value value_;
};

template <> struct std::hash<LensApertureKind> {
    std::size_t operator()(LensApertureKind kind) const noexcept {
        return std::hash<std::int32_t>{}(kind.value());
    }
};
