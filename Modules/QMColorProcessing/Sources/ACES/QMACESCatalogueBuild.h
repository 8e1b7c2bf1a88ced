#pragma once
// Builds the pinned ACES catalogue: every input and output is validated by building its
// processor. Called once per process by the colour processor; the refusal is a message.

#include <QMBase/QMExpected.h>
#include <QMColorProcessing/ACES/QMACESCatalogue.h>
#include <memory>
#include <string>

QMExpected<std::shared_ptr<const QMACESCatalogue>, std::string> QMACESBuildCatalogue();
