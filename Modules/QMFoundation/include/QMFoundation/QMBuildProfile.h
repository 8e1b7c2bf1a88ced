#pragma once
// Which distribution the program was built for. It decides whether files outside the program's
// own folders must be reached through security-scoped bookmarks. The application entry configures
// the profile once at start-up (before the single-instance lock is taken); until then, and for good
// after a conflicting second configuration, the profile is the restrictive appStore.
//
// QMBuildProfile is a value type over the two cases. The configured profile is process-wide state
// behind its own lock: every static member may be called from any thread.

#include <cstdint>

class QMBuildProfile {
public:
    enum Case : std::int32_t {
        // Distributed directly: files are reached by plain paths and plain bookmarks.
        direct = 0,
        // A sandboxed store build: files outside the program's containers need security-scoped
        // bookmarks.
        appStore = 1,
    };

    constexpr QMBuildProfile(Case value) : value_(value) {}

    constexpr Case value() const { return value_; }
    constexpr std::int32_t rawValue() const { return value_; }

    // True for appStore, false for direct. When true, bookmarks are created and resolved with the
    // security-scope option; when false, with neither option.
    constexpr bool requiresSecurityScopedResources() const { return value_ == appStore; }

    // The configured profile, or appStore while none is configured.
    static QMBuildProfile current();
    // Sets the profile. Setting the configured value again changes nothing; a value that differs
    // from the configured one stores appStore, for good.
    static void configure(QMBuildProfile profile);
    // True once configure() has run.
    static bool isConfigured();

    friend constexpr bool operator==(QMBuildProfile, QMBuildProfile) = default;

private:
    Case value_;
};
