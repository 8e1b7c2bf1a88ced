#pragma once
// How the multiviewer arranges the live tiles: an even grid of n cells, a spotlight (one primary
// tile and a strip of the others, n cells in all) or a grid sized to the visible sources. The
// configuration stores it as its raw value; the layout functions are pure and serve the
// multiviewer grid, the layout picker and the tile views.
// A plain value: copy it freely; every member may be called from any thread (displayLabel runs the
// given lookup on the caller's thread).

#include <QMBase/QMRawValueEnum.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SpotEdgeCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        bigLeft,
        bigRight,
        bigTop,
        bigBottom,
    };
};

// Where the primary tile of a spotlight layout sits; the strip of the other tiles takes the
// opposite side. Raw values are single letters, written inside the layout's raw value.
class SpotEdge : public QMRawValueEnum<SpotEdge, SpotEdgeCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {
        {bigLeft, "L"}, {bigRight, "R"}, {bigTop, "T"}, {bigBottom, "B"}};

    std::string_view id() const { return rawValue(); }
};
static_assert(SpotEdge::hasDistinctRows());

class ViewerLayoutMode {
public:
    // `auto_` is the case "auto" (a C++ keyword).
    enum class Kind : std::int32_t { grid, spotlight, auto_ };

    // The column and row counts that packGrid chooses.
    struct GridPacking {
        std::int64_t columns;
        std::int64_t rows;
        friend constexpr bool operator==(const GridPacking&, const GridPacking&) = default;
    };

    // Looks a localisation key up in the current language (the localisation service's lookup).
    using LocalizationLookup = std::function<std::string(std::string_view key)>;

    // The payloads are stored as given; fixedCellCount clamps them.
    static ViewerLayoutMode grid(std::int64_t cellCount) {
        return ViewerLayoutMode(Kind::grid, cellCount, SpotEdge::bigLeft);
    }
    static ViewerLayoutMode spotlight(std::int64_t cellCount, SpotEdge edge) {
        return ViewerLayoutMode(Kind::spotlight, cellCount, edge);
    }
    static ViewerLayoutMode auto_() { return ViewerLayoutMode(Kind::auto_, 0, SpotEdge::bigLeft); }

    // Reads "auto", the earlier picker labels ("2×2", "Primary + Right Strip", ...), "grid:<n>"
    // (n clamped to 1...16) and "spot:<n>[:<edge>]" (n clamped to 2...16; a missing or unknown edge
    // is bigLeft). Anything else is none.
    static std::optional<ViewerLayoutMode> fromRawValue(std::string_view rawValue);

    Kind kind() const { return kind_; }
    // n of grid and spotlight, as stored; 0 for auto.
    std::int64_t cellCount() const { return cellCount_; }
    // The edge of a spotlight; none for the other kinds.
    std::optional<SpotEdge> edge() const;

    // "grid:<n>", "spot:<n>:<edge>" or "auto", with n as stored (not clamped).
    std::string rawValue() const;
    std::string id() const { return rawValue(); }
    // grid shows n; spotlight the localised "layout.spotlight", a space and n; auto the localised
    // "source.layout.auto".
    std::string displayLabel(const LocalizationLookup& localize) const;

    bool isPrimaryMode() const { return kind_ == Kind::spotlight; }
    // grid: n clamped to 1...16; spotlight: n clamped to 2...16; auto: 0.
    std::int64_t fixedCellCount() const;
    // The tiles per row: grid as balancedRows(n), whatever is visible; spotlight none (its view lays
    // itself out); auto as balancedRows of the visible count.
    std::vector<std::int64_t> rowCounts(std::int64_t visibleCount) const;

    // Row lengths for a tile count clamped to 1...16: round(sqrt) rows, the first rows one longer
    // when the count does not divide evenly (7 gives 3, 2, 2).
    static std::vector<std::int64_t> balancedRows(std::int64_t count);
    // The column count that gives the largest tiles of the given aspect (width / height) in the
    // region, the fewest columns winning a tie. A region or aspect that is not above 0 gives one
    // column of all the tiles.
    static GridPacking packGrid(std::int64_t count, double regionWidth, double regionHeight,
                                double tileAspect, double gap);
    // The layouts the picker offers for a source count (clamped to 1...16).
    static std::vector<ViewerLayoutMode> variants(std::int64_t sourceCount);

    friend bool operator==(const ViewerLayoutMode&, const ViewerLayoutMode&) = default;

private:
    ViewerLayoutMode(Kind kind, std::int64_t cellCount, SpotEdge edge)
        : kind_(kind), cellCount_(cellCount), edge_(edge) {}

    Kind kind_;
    std::int64_t cellCount_;
    // bigLeft for the kinds without an edge, so that equality sees only real payloads.
    SpotEdge edge_;
};

template <> struct std::hash<ViewerLayoutMode> {
    std::size_t operator()(const ViewerLayoutMode& mode) const noexcept {
        return std::hash<std::string>{}(mode.rawValue());
    }
};
