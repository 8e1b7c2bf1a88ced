#pragma once
// A named composite setting: mix mode, opacity, wipe, difference gain, blend mode, chroma or luma key,
// matte levels, plate placement and a shape mask. The view model saves one from a source and applies
// it to another; a take's shot info keeps the one in force, unchanged.
// This value belongs to advanced colour nodes and look presets, which has no module of its own yet;
// it lives here beside the shot info that carries it. Nothing is clamped or validated: mode,
// blendMode, keyType and maskShape are the composite's integer codes, stored as given.
// A plain value: copy it freely; every member may be called from any thread. Create it with
// designated initialisers; every field but name has its default.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <QMSettings/Viewer/CompositeFields.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CompPreset {
    QMUUID id = QMUUID::random();
    std::string name{};
    // Bit set: 1 mix, 2 wipe, 4 difference.
    std::int64_t mode = 0;
    double opacity = 0.5;
    double wipe = 0.5;
    double wipeAngle = 0.0;
    double wipeFeather = 0.0;
    double diffGain = 0.5;
    std::int64_t blendMode = 0;
    bool keyEnabled = false;
    std::int64_t keyType = 0;
    // Red, green, blue; the default is a green.
    std::vector<double> keyColor{0.0, 0.8, 0.2};
    double keySimilarity = 0.22;
    double keySmoothness = 0.1;
    double keySpill = 0.5;
    bool keyInvert = false;
    double keyChoke = 0.0;
    std::optional<double> matteBlack{};
    std::optional<double> matteWhite{};
    std::optional<bool> plateFG{};
    std::optional<bool> keyTargetPlate{};
    double plateOffsetX = 0.0;
    double plateOffsetY = 0.0;
    double plateScale = 1.0;
    // The window mask: maskEnabled to maskInvert, as a source has it (Viewer/CompositeFields.h).
    QM_COMPOSITE_MASK_FIELDS(QM_RECORD_FIELD_DECLARATION)

    // Every field in declaration order as visit(name, member): the order of hashing and of reading.
    // Defined beside the coding, for this record's own use.
    template <class Self, class Visit> static void forEachField(Self& preset, Visit&& visit);

    friend bool operator==(const CompPreset&, const CompPreset&) = default;
};

template <> struct std::hash<CompPreset> { std::size_t operator()(const CompPreset& preset) const noexcept; };
