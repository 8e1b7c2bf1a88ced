#include <QMDeckLinkSDK/DeckLinkRuntime.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace {

bool environmentSwitchIsOn(const char* name) {
    const char* raw = std::getenv(name);
    if (raw == nullptr) {
        return false;
    }
    std::string value(raw);
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value == "1" || value == "true" || value == "yes" || value == "on";
}

std::string dlerrorText() {
    const char* text = dlerror();
    return text != nullptr ? text : "unknown error";
}

} // namespace

QMDeckLinkRuntimeSearch QMDeckLinkRuntimeSearch::fromEnvironment() {
    QMDeckLinkRuntimeSearch search;
    if (const char* path = std::getenv("QM_DECKLINK_RUNTIME_PATH"); path != nullptr) {
        std::string_view rest(path);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const std::string_view folder = rest.substr(0, colon);
            if (!folder.empty()) {
                search.folders.emplace_back(folder);
            }
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    return search;
}

QMExpected<QMDeckLinkRuntime, std::string> QMDeckLinkRuntime::load(const QMDeckLinkRuntimeSearch& search) {
    std::vector<std::string> candidates;
    for (const auto& folder : search.folders) {
        candidates.push_back((std::filesystem::path(folder) / kQMDeckLinkRuntimeLibraryName).string());
    }
    if (search.systemLibraryPath) {
        candidates.emplace_back(kQMDeckLinkRuntimeLibraryName);
    }
    if (candidates.empty()) {
        return QMUnexpected(std::string("no place to look for ") + kQMDeckLinkRuntimeLibraryName);
    }

    std::string failures;
    for (const auto& candidate : candidates) {
        dlerror();
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            failures += (failures.empty() ? "" : "; ") + dlerrorText();
            continue;
        }
        QMDeckLinkRuntime runtime;
        runtime.handle_ = handle;
        runtime.libraryPath_ = candidate;
        runtime.createDiscovery_ = reinterpret_cast<QMCreateDeckLinkDiscoveryInstanceFunction>(
            dlsym(handle, "CreateDeckLinkDiscoveryInstance"));
        runtime.createIterator_ = reinterpret_cast<QMCreateDeckLinkIteratorInstanceFunction>(
            dlsym(handle, "CreateDeckLinkIteratorInstance"));
        runtime.createAPIInformation_ = reinterpret_cast<QMCreateDeckLinkAPIInformationInstanceFunction>(
            dlsym(handle, "CreateDeckLinkAPIInformationInstance"));
        if (runtime.createDiscovery_ == nullptr || runtime.createIterator_ == nullptr ||
            runtime.createAPIInformation_ == nullptr) {
            // The library stays loaded: unloading code that may have started threads is not safe.
            failures += (failures.empty() ? "" : "; ") + candidate + ": a DeckLink factory is missing";
            continue;
        }
        return runtime;
    }
    return QMUnexpected(std::move(failures));
}

bool QMDeckLinkRuntime::disabledByEnvironment() {
    return environmentSwitchIsOn("QM_DISABLE_DECKLINK");
}

const QMDeckLinkRuntime& QMDeckLinkRuntime::shared() {
    // Process-lifetime value, never destroyed: objects of the runtime may be released at exit.
    static const QMDeckLinkRuntime* const runtime = [] {
        if (disabledByEnvironment()) {
            auto* off = new QMDeckLinkRuntime();
            off->unavailableReason_ = "turned off by QM_DISABLE_DECKLINK";
            std::fprintf(stderr, "[QMDeckLink] DeckLink runtime turned off by QM_DISABLE_DECKLINK\n");
            return static_cast<const QMDeckLinkRuntime*>(off);
        }
        auto loaded = load(QMDeckLinkRuntimeSearch::fromEnvironment());
        if (loaded) {
            return static_cast<const QMDeckLinkRuntime*>(new QMDeckLinkRuntime(std::move(loaded).value()));
        }
        auto* missing = new QMDeckLinkRuntime();
        missing->unavailableReason_ = loaded.error();
        std::fprintf(
            stderr,
            "[QMDeckLink] DeckLink runtime not found: %s \xE2\x80\x94 DeckLink devices are unavailable\n",
            loaded.error().c_str());
        return static_cast<const QMDeckLinkRuntime*>(missing);
    }();
    return *runtime;
}

com_ptr<IDeckLinkDiscovery> QMDeckLinkRuntime::createDiscovery() const {
    return com_ptr<IDeckLinkDiscovery>::adopt(createDiscovery_ != nullptr ? createDiscovery_() : nullptr);
}

com_ptr<IDeckLinkIterator> QMDeckLinkRuntime::createIterator() const {
    return com_ptr<IDeckLinkIterator>::adopt(createIterator_ != nullptr ? createIterator_() : nullptr);
}

com_ptr<IDeckLinkAPIInformation> QMDeckLinkRuntime::createAPIInformation() const {
    return com_ptr<IDeckLinkAPIInformation>::adopt(createAPIInformation_ != nullptr ? createAPIInformation_()
                                                                                    : nullptr);
}

void* QMDeckLinkRuntime::symbol(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}
