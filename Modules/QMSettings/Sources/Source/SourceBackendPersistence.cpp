#include <QMSettings/Source/SourceBackendPersistence.h>

std::string_view persistenceToken(SourceBackend backend) {
    switch (backend.value()) {
    case SourceBackend::deckLink:
        return "deckLink";
    case SourceBackend::aja:
        return "aja";
    case SourceBackend::uvc:
        return "uvc";
    case SourceBackend::ndi:
        return "ndi";
    }
    return "deckLink";
}

std::optional<SourceBackend> sourceBackend(std::string_view token) {
    for (SourceBackend backend : SourceBackend::allCases()) {
        if (persistenceToken(backend) == token) {
            return backend;
        }
    }
    return std::nullopt;
}
