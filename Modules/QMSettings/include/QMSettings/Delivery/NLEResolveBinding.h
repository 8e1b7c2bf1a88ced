#pragma once
// The retired binding of a destination to a DaVinci Resolve project and media-pool folder. Kept,
// compared and stored unchanged so that older settings load; nothing delivers with it.
// JSON form: all six members required ("database" is an object of texts).
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

struct NLEResolveBinding {
    std::int64_t protocolVersion = 1;
    std::string projectID;
    std::string projectName;
    std::string folderID;
    std::string folderName;
    // The description of the project database, stored as it came.
    std::map<std::string, std::string> database;

    friend bool operator==(const NLEResolveBinding&, const NLEResolveBinding&) = default;
};

template <> struct std::hash<NLEResolveBinding> {
    std::size_t operator()(const NLEResolveBinding& binding) const noexcept;
};
