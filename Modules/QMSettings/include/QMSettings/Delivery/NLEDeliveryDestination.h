#pragma once
// One place finished takes are handed to an editing application: which application, which project,
// which event or bin, and that application's options. A project's NLE delivery settings hold an
// ordered list of them; the configuration document stores them.
//
// Fields of the other applications stay stored when kind changes; the storage limits still apply to
// them, while every other rule reads only the fields of the current kind. DaVinci Resolve
// destinations load, store and compare, but never validate.
//
// JSON form: member names are the field names. Required: id, kind, displayName, projectIdentifier,
// binIdentifier, enabled, keywordPrefix; the rest are optional, written only when present (never as
// null) and read as absent when missing or null. Bytes are Base64 text. A missing required member, a
// wrong type or an unknown raw value fails the whole destination; there are no other defaults.
//
// A plain value: copy it freely; every member may be called from any thread (a default-made
// destination draws a random UUID).

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Delivery/NLEAvidOutputDirectoryIdentity.h>
#include <QMSettings/Delivery/NLEDeliveryError.h>
#include <QMSettings/Delivery/NLEDeliveryTarget.h>
#include <QMSettings/Delivery/NLEFinalCutProNaming.h>
#include <QMSettings/Delivery/NLEResolveBinding.h>
#include <QMSettings/Delivery/NLEResolveDeliveryMode.h>
#include <QMSettings/Delivery/NLEResolveOutputDirectoryIdentity.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct NLEDeliveryDestination {
    using Bytes = std::vector<std::uint8_t>;

    // What validation refuses with: invalidDestination for every broken rule, except that the Final
    // Cut Pro template check passes its rule error on unchanged.
    using ValidationError = std::variant<NLEDeliveryError, NLEFinalCutProNaming::RuleError>;

    // Unique among the destinations of one project.
    QMUUID id = QMUUID::random();
    NLEDeliveryTarget kind = NLEDeliveryTarget::finalCutPro;
    std::string displayName;
    // Final Cut Pro: absolute path of the library bundle (.fcpbundle). Premiere Pro: the exact project
    // GUID. Avid: the Avid project identifier.
    std::string projectIdentifier;
    // Premiere Pro: absolute path of the project file (.prproj).
    std::optional<std::string> projectPath;
    // Final Cut Pro: a fixed event name. Premiere Pro: a nested bin path ("Dailies/Camera A"). Avid:
    // the bin identifier.
    std::string binIdentifier;
    // Only enabled destinations receive takes and are fully validated.
    bool enabled = false;
    // Final Cut Pro: fixed keyword text, the naming rules' legacy keyword prefix.
    std::string keywordPrefix;
    // Final Cut Pro: naming templates for the event name (when set, binIdentifier may stay empty) and
    // for clip keywords.
    std::optional<std::string> eventNameTemplate;
    std::optional<std::string> keywordTemplate;
    // Final Cut Pro: the receiving application; none lets the adapter choose.
    std::optional<FinalCutEdition> preferredFinalCutEdition;
    std::optional<Bytes> libraryBookmarkData;
    // Final Cut Pro: roles for delivered video and audio ("Role" or "Role.Subrole"); none gives no role.
    std::optional<std::string> finalCutVideoRole;
    std::optional<std::string> finalCutAudioRole;
    // Avid: none reads as externalSDK.
    std::optional<NLEAvidDeliveryMode> avidDeliveryMode;
    // Avid prepared delivery: the package output folder, its bookmark and its device and inode.
    std::optional<std::string> avidOutputDirectoryPath;
    std::optional<Bytes> avidOutputDirectoryBookmarkData;
    std::optional<NLEAvidOutputDirectoryIdentity> avidOutputDirectoryIdentity;
    // Retired DaVinci Resolve fields, kept as they were stored.
    std::optional<NLEResolveDeliveryMode> resolveDeliveryMode;
    std::optional<NLEResolveBinding> resolveBinding;
    std::optional<std::string> resolveApplicationPath;
    std::optional<std::string> resolveOutputDirectoryPath;
    std::optional<Bytes> resolveOutputDirectoryBookmarkData;
    std::optional<NLEResolveOutputDirectoryIdentity> resolveOutputDirectoryIdentity;

    NLEAvidDeliveryMode effectiveAvidDeliveryMode() const {
        return avidDeliveryMode.value_or(NLEAvidDeliveryMode::externalSDK);
    }
    NLEResolveDeliveryMode effectiveResolveDeliveryMode() const {
        return resolveDeliveryMode.value_or(NLEResolveDeliveryMode::automatic);
    }

    // The identity digest (64 lower-case hexadecimal digits) that delivery jobs, the publication
    // journal and the Avid manifest use to recognise the same route. It covers the kind, project and
    // bin, the Avid prepared-delivery folder and the Final Cut naming templates; labels, switches,
    // roles, editions, bookmarks and Resolve fields never enter it.
    std::string identity() const;

    // Changes the target in place. Switching to Avid from another target selects preparedDelivery; an
    // Avid destination keeps its mode (none becomes preparedDelivery). Fields of the previous target
    // are kept.
    void selectTarget(NLEDeliveryTarget target);

    // The storage limits: texts of at most 4096 UTF-8 bytes without control characters (below U+0020
    // or U+007F), bookmarks of at most 64 KiB, and for Final Cut Pro valid templates and roles.
    QMExpected<void, ValidationError> validateStoredFields() const;
    // The storage limits, then a non-empty project and bin and the rules of the current kind.
    // A DaVinci Resolve destination always fails.
    QMExpected<void, ValidationError> validate() const;

    friend bool operator==(const NLEDeliveryDestination&, const NLEDeliveryDestination&) = default;
};

template <> struct std::hash<NLEDeliveryDestination> {
    std::size_t operator()(const NLEDeliveryDestination& destination) const noexcept;
};
