#pragma once
// The installed DeckLink runtime: the shared library "libDeckLinkAPI.so", loaded at run time, and its
// three factories. A machine without the runtime is normal: loading fails softly, says why once, and
// every factory then answers null.
//
// Where it looks: each folder of QM_DECKLINK_RUNTIME_PATH (colon-separated) in order, then the
// system's library search path. QM_DISABLE_DECKLINK ("1", or "true", "yes", "on" in any letter case)
// keeps shared() from loading anything.
//
// Ownership: the library stays loaded for the life of the process (objects it made may outlive any
// owner), so a QMDeckLinkRuntime is a cheap copyable value. Threads: every member may be called from
// any thread; shared() loads once.

#include <QMBase/QMExpected.h>
#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <string>
#include <vector>

inline constexpr const char* kQMDeckLinkRuntimeLibraryName = "libDeckLinkAPI.so";

struct QMDeckLinkRuntimeSearch {
    std::vector<std::string> folders;
    bool systemLibraryPath = true;

    // Folders from QM_DECKLINK_RUNTIME_PATH, then the system path.
    static QMDeckLinkRuntimeSearch fromEnvironment();
};

class QMDeckLinkRuntime {
public:
    // Loads the library and looks up its factories. The refusal names every place tried and why each
    // failed, or the missing factory.
    static QMExpected<QMDeckLinkRuntime, std::string> load(const QMDeckLinkRuntimeSearch& search);

    // The process's runtime, loaded on first use from the environment's search; a refusal is logged
    // once ("[QMDeckLink] DeckLink runtime not found: ... — DeckLink devices are unavailable") and
    // remembered, and then available() is false.
    static const QMDeckLinkRuntime& shared();

    // True when QM_DISABLE_DECKLINK turns the runtime off.
    static bool disabledByEnvironment();

    bool available() const { return handle_ != nullptr; }
    // The file that was loaded (empty when unavailable).
    const std::string& libraryPath() const { return libraryPath_; }
    // Why the runtime is unavailable (empty when available).
    const std::string& unavailableReason() const { return unavailableReason_; }

    // New objects with one reference each; null when unavailable or when the runtime makes none.
    com_ptr<IDeckLinkDiscovery> createDiscovery() const;
    com_ptr<IDeckLinkIterator> createIterator() const;
    com_ptr<IDeckLinkAPIInformation> createAPIInformation() const;

    // Another symbol the library exports (null when absent or unavailable).
    void* symbol(const char* name) const;

private:
    QMDeckLinkRuntime() = default;

    void* handle_ = nullptr;
    std::string libraryPath_;
    std::string unavailableReason_;
    QMCreateDeckLinkDiscoveryInstanceFunction createDiscovery_ = nullptr;
    QMCreateDeckLinkIteratorInstanceFunction createIterator_ = nullptr;
    QMCreateDeckLinkAPIInformationInstanceFunction createAPIInformation_ = nullptr;
};
