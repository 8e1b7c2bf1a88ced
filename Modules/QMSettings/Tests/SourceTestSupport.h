#pragma once
// Shared by the Source tests: a record created with only its four required fields.

#include <QMSettings/Source/Source.h>

namespace source_test_support {

inline Source minimalSource(SourceBackend backend = SourceBackend::deckLink,
                            std::int64_t id = 0x0000000000010002) {
    return Source{.id = id, .deviceName = "Device A", .backend = backend, .displayName = "Cam A"};
}

inline QMDate at(double seconds) {
    return QMDate::fromSecondsSinceReferenceDate(seconds);
}

} // namespace source_test_support
