#pragma once
// The file-system identity (device and inode, as fstat reports them) of the retired DaVinci Resolve
// output folder, kept so that older settings load unchanged.
// JSON form: {"device", "inode"}, both required unsigned 64-bit numbers.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

struct NLEResolveOutputDirectoryIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const NLEResolveOutputDirectoryIdentity&,
                           const NLEResolveOutputDirectoryIdentity&) = default;
};

template <> struct std::hash<NLEResolveOutputDirectoryIdentity> {
    std::size_t operator()(const NLEResolveOutputDirectoryIdentity& identity) const noexcept;
};
