#pragma once
// The object cutout of one source: whether it is on, which subject it keeps, the revision of the
// operator's latest pick (raised by every new pick so the processor starts a fresh selection),
// whether a pick is in progress, and whether the subject is removed instead of kept. (The analysis
// subsystem owns this value and its commands; only the value sits here until that subsystem
// exists.) A plain value: copy it freely; any thread.

#include <QMSettings/Viewer/QMObjectCutoutSubject.h>
#include <cstddef>
#include <cstdint>
#include <functional>

struct QMObjectCutoutSettings {
    bool enabled = false;
    QMObjectCutoutSubject subject = QMObjectCutoutSubject::all();
    std::uint64_t selectionRevision = 0;
    bool isSelecting = false;
    bool inverted = false;

    friend constexpr bool operator==(const QMObjectCutoutSettings&, const QMObjectCutoutSettings&) = default;
};

template <> struct std::hash<QMObjectCutoutSettings> {
    std::size_t operator()(const QMObjectCutoutSettings& settings) const noexcept {
        std::size_t seed = 0;
        const auto mix = [&seed](std::size_t value) {
            seed ^= value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2);
        };
        mix(std::hash<bool>{}(settings.enabled));
        mix(std::hash<QMObjectCutoutSubject>{}(settings.subject));
        mix(std::hash<std::uint64_t>{}(settings.selectionRevision));
        mix(std::hash<bool>{}(settings.isSelecting));
        mix(std::hash<bool>{}(settings.inverted));
        return seed;
    }
};
