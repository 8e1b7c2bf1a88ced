#pragma once
// QMNamedConfigurationStorage: the operator's saved configurations: list, save, read (with the
// destination folder preflight) and remove by name, plus the guard that keeps a write-protected
// session autosave out of reach of named saves and deletions.
//
// A configuration's identity is its base name; its file lives directly in the configuration folder.
// Nothing here repairs, renames or moves a damaged or newer file: a failed read leaves it as it was.
//
// Ownership: no state; every operation is static. Threads: every operation makes blocking file
// system calls and asserts that it is not on the main thread. They hold no locks; the persistence
// lane's ordered operations serialise them with each other and with the autosave writes.
#include <QMSettings/Configuration/ConfigurationPersistenceJob.h>
#include <QMSettings/Configuration/NamedConfigurationReadResult.h>
#include <QMSettings/Destination/SavedDestination.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QMNamedConfigurationStorage {
public:
    // Whether the running task has been cancelled; an empty function means never.
    using CancellationCheck = std::function<bool()>;
    // Looks a localisation key up in the current language; empty means the English table.
    using LocalizationLookup = SavedDestination::LocalizationLookup;

    // The localisation key of the warning for an offline recording folder (one argument: the path).
    static constexpr std::string_view folderOfflineKey = "log.record.folder_offline";

    QMNamedConfigurationStorage() = delete;

    // True when the name is the reserved name (ASCII case-insensitive), or when both names have
    // files and those files are the same file (same device and inode, links not followed).
    static bool targetsReservedAutosave(std::string_view name, const std::filesystem::path& directory,
                                        std::string_view reservedName);

    // Runs the job (create folder, validate, encode, atomic write). Nothing when `isProtected` and
    // the document's name addresses the autosave: then no file is touched.
    static std::optional<QMConfigurationPersistenceJob::Result>
    save(const QMConfigurationPersistenceJob& job, bool isProtected, std::string_view reservedName);

    // The stored names without the autosave, in ascending order, at most 10,000. Creates the folder
    // when missing; any failure gives an empty list.
    static std::vector<std::string> list(const std::filesystem::path& directory,
                                         std::string_view reservedName);

    // Reads, checks the schema header (versions above 9 refused before decoding), decodes (older
    // versions migrate), validates, then resolves the destination folders against `fallback`.
    static QMNamedConfigurationReadResult read(std::string_view name, const std::filesystem::path& directory,
                                               const std::filesystem::path& fallback,
                                               const CancellationCheck& isCancelled = {},
                                               const LocalizationLookup& localize = {});

    // Deletes the named configuration; reports nothing. Does nothing when `isProtected` and the name
    // addresses the autosave, for an invalid name, or for a file that is not a regular single-link
    // file.
    static void remove(std::string_view name, const std::filesystem::path& directory,
                       std::string_view reservedName, bool isProtected);

    // Which folder each destination records into now: the saved folder, or the fallback (with the
    // saved path and a warning) when a non-empty saved folder does not exist. Changes nothing on
    // disk. An empty map when cancelled part-way.
    static QMNamedConfigurationDestinationMap
    preflightDestinations(const QMConfiguration& configuration,
                          const std::filesystem::path& fallbackRecordingDirectory,
                          const CancellationCheck& isCancelled = {}, const LocalizationLookup& localize = {});
};
