#include <QMSettings/Viewer/ViewerLayoutMode.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

constexpr std::string_view gridPrefix = "grid:";
constexpr std::string_view spotPrefix = "spot:";

// A decimal integer as the layout texts write it: an optional "+" or "-", then digits only, inside
// the 64-bit range.
std::optional<std::int64_t> decimalInteger(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // from_chars takes a leading "-" but not a "+".
    const std::string_view parsed = text.front() == '+' ? digits : text;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(parsed.data(), parsed.data() + parsed.size(), value);
    if (error != std::errc() || end != parsed.data() + parsed.size()) {
        return std::nullopt;
    }
    return value;
}

// The pieces between ":" separators, empty pieces dropped.
std::vector<std::string_view> nonEmptyPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const std::size_t colon = text.find(':');
        const std::string_view piece = text.substr(0, colon);
        if (!piece.empty()) {
            pieces.push_back(piece);
        }
        if (colon == std::string_view::npos) {
            break;
        }
        text.remove_prefix(colon + 1);
    }
    return pieces;
}

// The labels earlier versions stored before layouts had raw values of their own.
std::optional<ViewerLayoutMode> earlierLabel(std::string_view text) {
    static const std::pair<std::string_view, std::int64_t> gridLabels[] = {
        {"1", 1},        {"2\u00D71", 2},  {"2\u00D72", 4},  {"3\u00D72", 6},
        {"3\u00D73", 9}, {"4\u00D73", 12}, {"4\u00D74", 16},
    };
    for (const auto& [label, cells] : gridLabels) {
        if (text == label) {
            return ViewerLayoutMode::grid(cells);
        }
    }
    if (text == "Primary + Right Strip") {
        return ViewerLayoutMode::spotlight(4, SpotEdge::bigLeft);
    }
    if (text == "Primary + Bottom Strip") {
        return ViewerLayoutMode::spotlight(4, SpotEdge::bigTop);
    }
    return std::nullopt;
}

} // namespace

std::optional<ViewerLayoutMode> ViewerLayoutMode::fromRawValue(std::string_view rawValue) {
    if (rawValue == "auto") {
        return auto_();
    }
    if (auto earlier = earlierLabel(rawValue)) {
        return earlier;
    }
    if (rawValue.starts_with(gridPrefix)) {
        if (auto cells = decimalInteger(rawValue.substr(gridPrefix.size()))) {
            return grid(std::clamp<std::int64_t>(*cells, 1, 16));
        }
    }
    if (rawValue.starts_with(spotPrefix)) {
        const auto pieces = nonEmptyPieces(rawValue.substr(spotPrefix.size()));
        if (pieces.empty()) {
            return std::nullopt;
        }
        const auto cells = decimalInteger(pieces[0]);
        if (!cells) {
            return std::nullopt;
        }
        std::optional<SpotEdge> edge;
        if (pieces.size() > 1) {
            edge = SpotEdge::fromRawValue(pieces[1]);
        }
        return spotlight(std::clamp<std::int64_t>(*cells, 2, 16), edge.value_or(SpotEdge::bigLeft));
    }
    return std::nullopt;
}

std::optional<SpotEdge> ViewerLayoutMode::edge() const {
    if (kind_ != Kind::spotlight) {
        return std::nullopt;
    }
    return edge_;
}

std::string ViewerLayoutMode::rawValue() const {
    switch (kind_) {
    case Kind::grid:
        return std::string(gridPrefix) + std::to_string(cellCount_);
    case Kind::spotlight:
        return std::string(spotPrefix) + std::to_string(cellCount_) + ":" + std::string(edge_.rawValue());
    case Kind::auto_:
        break;
    }
    return "auto";
}

std::string ViewerLayoutMode::displayLabel(const LocalizationLookup& localize) const {
    switch (kind_) {
    case Kind::grid:
        return std::to_string(cellCount_);
    case Kind::spotlight:
        return localize("layout.spotlight") + " " + std::to_string(cellCount_);
    case Kind::auto_:
        break;
    }
    return localize("source.layout.auto");
}

std::int64_t ViewerLayoutMode::fixedCellCount() const {
    switch (kind_) {
    case Kind::grid:
        return std::clamp<std::int64_t>(cellCount_, 1, 16);
    case Kind::spotlight:
        return std::clamp<std::int64_t>(cellCount_, 2, 16);
    case Kind::auto_:
        break;
    }
    return 0;
}

std::vector<std::int64_t> ViewerLayoutMode::rowCounts(std::int64_t visibleCount) const {
    switch (kind_) {
    case Kind::grid:
        return balancedRows(cellCount_);
    case Kind::spotlight:
        return {};
    case Kind::auto_:
        break;
    }
    return balancedRows(std::max<std::int64_t>(visibleCount, 1));
}

std::vector<std::int64_t> ViewerLayoutMode::balancedRows(std::int64_t count) {
    const std::int64_t tiles = std::clamp<std::int64_t>(count, 1, 16);
    const std::int64_t rows = std::max<std::int64_t>(std::lround(std::sqrt(static_cast<double>(tiles))), 1);
    std::vector<std::int64_t> lengths(static_cast<std::size_t>(rows), tiles / rows);
    for (std::int64_t row = 0; row < tiles % rows; ++row) {
        lengths[static_cast<std::size_t>(row)] += 1;
    }
    return lengths;
}

ViewerLayoutMode::GridPacking ViewerLayoutMode::packGrid(std::int64_t count, double regionWidth,
                                                         double regionHeight, double tileAspect, double gap) {
    const std::int64_t tiles = std::max<std::int64_t>(count, 1);
    GridPacking best{1, tiles};
    // "Not above 0" also refuses NaN.
    if (!(regionWidth > 0) || !(regionHeight > 0) || !(tileAspect > 0)) {
        return best;
    }
    double bestArea = -1;
    for (std::int64_t columns = 1; columns <= tiles; ++columns) {
        const std::int64_t rows = tiles / columns + (tiles % columns != 0 ? 1 : 0);
        const double cellWidth =
            (regionWidth - gap * static_cast<double>(columns - 1)) / static_cast<double>(columns);
        const double cellHeight =
            (regionHeight - gap * static_cast<double>(rows - 1)) / static_cast<double>(rows);
        if (cellWidth <= 0 || cellHeight <= 0) {
            continue;
        }
        const double tileWidth = std::min(tileAspect * cellHeight, cellWidth);
        const double area = tileWidth * (tileWidth / tileAspect);
        // Strictly greater, so that among equal areas the fewest columns win.
        if (area > bestArea) {
            bestArea = area;
            best = GridPacking{columns, rows};
        }
    }
    return best;
}

std::vector<ViewerLayoutMode> ViewerLayoutMode::variants(std::int64_t sourceCount) {
    const std::int64_t cells = std::clamp<std::int64_t>(sourceCount, 1, 16);
    if (cells == 1) {
        return {grid(1)};
    }
    if (cells == 2) {
        return {grid(2), spotlight(2, SpotEdge::bigTop)};
    }
    return {grid(cells), spotlight(cells, SpotEdge::bigLeft), spotlight(cells, SpotEdge::bigRight),
            spotlight(cells, SpotEdge::bigTop), spotlight(cells, SpotEdge::bigBottom)};
}
