#include "Shared/ClipRecordHashing.h"

#include <QMSettings/Source/Source.h>

std::size_t std::hash<Source>::operator()(const Source& source) const noexcept {
    return hashOfFields(source);
}
