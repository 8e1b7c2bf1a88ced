#pragma once
// The file-system identity (device and inode, as fstat reports them) of the Avid prepared
// delivery's output folder: recorded when the operator chooses the folder and read again from the
// folder the package is written into, so that a replaced folder is noticed.
// JSON form: {"device", "inode"}, both required unsigned 64-bit numbers.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

struct NLEAvidOutputDirectoryIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const NLEAvidOutputDirectoryIdentity&,
                           const NLEAvidOutputDirectoryIdentity&) = default;
};

template <> struct std::hash<NLEAvidOutputDirectoryIdentity> {
    std::size_t operator()(const NLEAvidOutputDirectoryIdentity& identity) const noexcept;
};
