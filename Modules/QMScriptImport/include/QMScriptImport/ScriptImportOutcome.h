#pragma once
// The result of one script import, and the generation counter that lets the owner of the scene
// list drop the outcome of an import that a newer import, or a clear of the list, made stale.
// ScriptSceneListImportOutcome is a plain value; any thread. ScriptImportGeneration belongs to the
// main-thread state that owns the scene list and has no lock: only main-thread code calls it.

#include <QMSettings/SceneList/ScreenplaySceneList.h>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

class ScriptSceneListImportOutcome {
public:
    // Declaration order.
    enum class Case : std::uint8_t { imported, failed, cancelled };

    // The import succeeded; the list is ready to be stored.
    static ScriptSceneListImportOutcome imported(ScreenplaySceneList list) {
        return ScriptSceneListImportOutcome(Payload(std::in_place_index<0>, std::move(list)));
    }
    // The import failed; the text is the message to show the operator.
    static ScriptSceneListImportOutcome failed(std::string message) {
        return ScriptSceneListImportOutcome(Payload(std::in_place_index<1>, std::move(message)));
    }
    // The task running the import was cancelled.
    static ScriptSceneListImportOutcome cancelled() {
        return ScriptSceneListImportOutcome(Payload(std::in_place_index<2>, std::monostate{}));
    }

    Case outcomeCase() const { return static_cast<Case>(payload_.index()); }
    // The list of imported; null for the other cases.
    const ScreenplaySceneList* list() const { return std::get_if<0>(&payload_); }
    // The message of failed; null for the other cases.
    const std::string* message() const { return std::get_if<1>(&payload_); }

    friend bool operator==(const ScriptSceneListImportOutcome&,
                           const ScriptSceneListImportOutcome&) = default;

private:
    using Payload = std::variant<ScreenplaySceneList, std::string, std::monostate>;
    explicit ScriptSceneListImportOutcome(Payload payload) : payload_(std::move(payload)) {}
    Payload payload_;
};

struct ScriptImportGeneration {
    std::uint64_t value = 0;

    // The token of the import being started: value plus one, wrapping to 0 after 2^64 - 1.
    std::uint64_t begin() { return ++value; }
    // No token handed out before stays current.
    void invalidate() { ++value; }
    bool owns(std::uint64_t token) const { return token == value; }

    friend bool operator==(const ScriptImportGeneration&, const ScriptImportGeneration&) = default;
};
