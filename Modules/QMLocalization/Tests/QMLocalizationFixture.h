#pragma once
// The fixture tables of Tests/Fixtures, compiled by the same generator as the program's tables.

#include "QMLocalizationCatalog.h"

const QMLocalizationCatalog& QMLocalizationFixtureCatalog();
