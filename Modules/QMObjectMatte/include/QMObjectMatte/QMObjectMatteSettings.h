#pragma once
// The object matte settings of one consumer, built from the operator's selection. Copies share the
// seed. A default value has the point (0.5, 0.5) and everything else off, zero or empty.
// Plain value; any thread.

#include <QMObjectMatte/QMObjectMatteSeed.h>
#include <cstdint>
#include <memory>
#include <string>

struct QMObjectMatteSettings {
    bool enabled = false;
    // One selected subject instead of every foreground instance.
    bool selected = false;
    // The selection point, 0 to 1.
    float pointX = 0.5f;
    float pointY = 0.5f;
    std::uint64_t selectionRevision = 0;
    // Keep the background and cut the subject out instead.
    bool inverted = false;
    // The identity of the source whose frames arrive.
    std::string sourceIdentity;
    std::shared_ptr<const QMObjectMatteSeed> seed;
};
