#pragma once
// The composite settings that several records carry under the same names, listed once:
// - the composite stages, key, matte and plate placement of a source (its live record and its
//   saved form);
// - the window mask, which a source (live and saved) and a named composite preset carry alike.
// Each row is FIELD(type, name, initial...): the records declare the fields as direct members with
// QM_RECORD_FIELD_DECLARATION (so that designated initialisers still name them) and drive their
// equality, hashing and JSON members from the visitors below; the names are also the JSON member
// names. A preset's own composite parameters keep their shorter names (its stored form) and leave
// the matte levels and plate placement unset until chosen, so they are not in the source list.
//
// Source composite, in order: the active stages (Source::CompositeModeBit, 0 off); the mix opacity;
// the wipe's position, angle and edge feather; the difference gain; key invert and choke; show the
// key matte instead of the composite; the mix blend mode (0 normal, 1 add, 2 screen, 3 multiply,
// 4 overlay); the plate's offset and scale; key on, key type (0 chroma, 1 luma), the colour the
// chroma key removes (red, green, blue), similarity, smoothness and spill suppression; the matte's
// black and white points; the plate in front of the source instead of behind it; key the plate
// instead of the source.
// Mask, in order: on; shape (0 ellipse, 1 rectangle); centre and radii as fractions of the width
// (X) and height (Y); rotation in degrees; edge feather; invert.
// Pure declarations and templates; the records say who owns them and on which thread.

#include <QMSettings/Shared/RecordFieldList.h>
#include <cstdint>
#include <vector>

#define QM_SOURCE_COMPOSITE_FIELDS(FIELD)                                                                    \
    FIELD(std::int64_t, compositeMode, 0)                                                                    \
    FIELD(double, compositeOpacity, 0.5)                                                                     \
    FIELD(double, compositeWipe, 0.5)                                                                        \
    FIELD(double, compositeWipeAngle, 0.0)                                                                   \
    FIELD(double, compositeWipeFeather, 0.0)                                                                 \
    FIELD(double, compositeDiffGain, 0.5)                                                                    \
    FIELD(bool, compositeKeyInvert, false)                                                                   \
    FIELD(double, compositeKeyChoke, 0.0)                                                                    \
    FIELD(bool, compositeShowMatte, false)                                                                   \
    FIELD(std::int64_t, compositeBlendMode, 0)                                                               \
    FIELD(double, compositePlateOffsetX, 0.0)                                                                \
    FIELD(double, compositePlateOffsetY, 0.0)                                                                \
    FIELD(double, compositePlateScale, 1.0)                                                                  \
    FIELD(bool, compositeKeyEnabled, false)                                                                  \
    FIELD(std::int64_t, compositeKeyType, 0)                                                                 \
    FIELD(std::vector<double>, compositeKeyColor, 0.0, 0.8, 0.2)                                             \
    FIELD(double, compositeKeySimilarity, 0.22)                                                              \
    FIELD(double, compositeKeySmoothness, 0.1)                                                               \
    FIELD(double, compositeKeySpill, 0.5)                                                                    \
    FIELD(double, compositeMatteBlack, 0.0)                                                                  \
    FIELD(double, compositeMatteWhite, 1.0)                                                                  \
    FIELD(bool, compositePlateFG, false)                                                                     \
    FIELD(bool, compositeKeyTargetPlate, false)

#define QM_COMPOSITE_MASK_FIELDS(FIELD)                                                                      \
    FIELD(bool, maskEnabled, false)                                                                          \
    FIELD(std::int64_t, maskShape, 0)                                                                        \
    FIELD(double, maskCenterX, 0.5)                                                                          \
    FIELD(double, maskCenterY, 0.5)                                                                          \
    FIELD(double, maskRadiusX, 0.3)                                                                          \
    FIELD(double, maskRadiusY, 0.3)                                                                          \
    FIELD(double, maskRotation, 0.0)                                                                         \
    FIELD(double, maskFeather, 0.05)                                                                         \
    FIELD(bool, maskInvert, false)

// Visit the listed fields of a record that declares them, in list order, as visit(name, member);
// `Record` may be const.
template <class Record, class Visit> void forEachSourceCompositeField(Record& record, Visit&& visit) {
    QM_SOURCE_COMPOSITE_FIELDS(QM_RECORD_FIELD_VISIT)
}
template <class Record, class Visit> void forEachCompositeMaskField(Record& record, Visit&& visit) {
    QM_COMPOSITE_MASK_FIELDS(QM_RECORD_FIELD_VISIT)
}
