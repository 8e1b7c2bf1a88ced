#pragma once
// The ACES live monitoring output chosen for one source: the ACES version, the input encoding and
// the output display and view, all as the colour pipeline names them. JSON form: an object with
// exactly the members "version", "inputEncoding", "outputDisplay" and "outputView", all texts and
// all required; other members are ignored. (The ACES monitoring subsystem owns this value, its
// catalogue and its support check; only the value sits here until that subsystem exists.)
// A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <cstddef>
#include <functional>
#include <string>

struct ACESLiveMonitoringConfiguration {
    enum class DecodeError { notAnObject, missingKey, wrongType };

    std::string version;
    std::string inputEncoding;
    std::string outputDisplay;
    std::string outputView;

    friend bool operator==(const ACESLiveMonitoringConfiguration&,
                           const ACESLiveMonitoringConfiguration&) = default;
};

template <> struct std::hash<ACESLiveMonitoringConfiguration> {
    std::size_t operator()(const ACESLiveMonitoringConfiguration& configuration) const noexcept;
};
