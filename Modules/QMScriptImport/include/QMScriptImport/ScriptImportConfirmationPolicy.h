#pragma once
// Whether an import must be confirmed by the operator before its list replaces the current one.
// Every format asks: even a structured Final Draft file can hold a different script than expected.
// Stateless; any thread.

#include <QMSettings/SceneList/ScriptImportFormat.h>

struct ScriptImportConfirmationPolicy {
    ScriptImportConfirmationPolicy() = delete;

    static constexpr bool requiresConfirmation(ScriptImportFormat) { return true; }
};
