#pragma once
// The coercions of the store's typed reads (see QMUserDefaults.h). Pure functions; any thread.

#include <QMFoundationKit/QMPropertyListValue.h>
#include <cstdint>
#include <optional>

bool QMUserDefaultsReadBool(const QMPropertyListValue* value);
std::int64_t QMUserDefaultsReadInteger(const QMPropertyListValue* value);
double QMUserDefaultsReadDouble(const QMPropertyListValue* value);
