#pragma once
// A rectangle in coordinates normalised to the picture: 0 to 1 on both axes, origin at the top
// left. Creation without arguments gives the centred rectangle (0.1, 0.1, 0.8, 0.8); each field may
// be given separately. JSON form: {"x", "y", "width", "height"}, each a number; all four are written
// and all four are required when reading (a non-finite field is written as null and then fails to
// read). A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <cstddef>
#include <functional>

struct NormalizedRect {
    enum class DecodeError { notAnObject, missingKey, wrongType };

    // The smallest width and height sanitized keeps.
    static constexpr double minimumExtent = 0.05;

    double x = 0.1;
    double y = 0.1;
    double width = 0.8;
    double height = 0.8;

    // The rectangle forced inside the picture: width and height held within 0.05...1 (1 when not a
    // number), then the origin moved so the rectangle ends inside the picture and starts at 0 or
    // later (an origin that is not a number is placed at the far edge).
    NormalizedRect sanitized() const;

    friend constexpr bool operator==(const NormalizedRect&, const NormalizedRect&) = default;
};

template <> struct std::hash<NormalizedRect> {
    std::size_t operator()(const NormalizedRect& rect) const noexcept;
};
