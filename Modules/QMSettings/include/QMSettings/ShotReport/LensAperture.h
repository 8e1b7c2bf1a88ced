#pragma once
// A lens aperture: a positive, finite stop value and whether it is a T-stop or an f-number.
// This value belongs to camera HUD reading, which has no module of its own yet; it lives here beside
// the clip metadata and shot records that carry it.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMSettings/ShotReport/LensApertureKind.h>
#include <functional>
#include <optional>

class LensAperture {
public:
    // None unless the value is present, finite and greater than 0; an absent kind becomes unknown.
    static std::optional<LensAperture> make(std::optional<double> value,
                                            std::optional<LensApertureKind> kind);

    double value() const { return value_; }
    LensApertureKind kind() const { return kind_; }

    friend bool operator==(const LensAperture&, const LensAperture&) = default;

private:
    LensAperture(double value, LensApertureKind kind) : value_(value), kind_(kind) {}

    double value_;
    LensApertureKind kind_;
};

template <> struct std::hash<LensAperture> {
    std::size_t operator()(const LensAperture& aperture) const noexcept;
};
