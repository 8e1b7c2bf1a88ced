#pragma once
// The DeckLink admission queue: the one process-wide serial queue on which DeckLink arrivals and
// removals are admitted into the device manager and on which discovery installs and uninstalls the
// runtime's hot-plug notifications. Labelled with the application identifier and
// ".DeckLinkAdmission", of thread role ui-work, tagged for thread-affinity checks.
//
// Made on first use and never destroyed; any thread may use it.

#include <QMDispatch/QMDispatchQueue.h>

const QMDispatchQueue& QMDeckLinkAdmissionQueue();
