#pragma once
// A rectangle in normalised image coordinates with the origin at the lower left (the coordinates
// of seeds, tracked boxes and instance bounds). Plain value; any thread.

struct QMObjectMatteRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }

    friend bool operator==(const QMObjectMatteRect&, const QMObjectMatteRect&) = default;
};
