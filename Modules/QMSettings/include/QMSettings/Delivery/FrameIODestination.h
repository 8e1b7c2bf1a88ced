#pragma once
// Where in Frame.io a cloud delivery route delivers: the account that owns the workspace, the
// workspace, the project and the project's root folder.
// JSON form: {"accountID", "workspaceID", "projectID", "rootFolderID"}, all required texts.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct FrameIODestination {
    std::string accountID;
    std::string workspaceID;
    std::string projectID;
    std::string rootFolderID;

    // True when all four identifiers are Frame.io entity identifiers (FrameIOAPI::isEntityID).
    bool isValid() const;

    friend bool operator==(const FrameIODestination&, const FrameIODestination&) = default;
};

template <> struct std::hash<FrameIODestination> {
    std::size_t operator()(const FrameIODestination& destination) const noexcept;
};
