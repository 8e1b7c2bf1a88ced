#pragma once
// A reference to a published ACES transform: how it is identified (an ACES transform identifier, a
// file with its SHA-256, or a UUID), where its source text is published, and what an operator must
// check before trusting it. Only what the camera input colour spaces need; the colour provenance
// module builds on the same value.
// A plain value: copy it freely; any thread.

#include <QMFoundationKit/QMUUID.h>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

class ACESTransformReference {
public:
    class Identity {
    public:
        struct File {
            std::string relativePath;
            std::string sha256;
            friend bool operator==(const File&, const File&) = default;
        };

        static Identity transformID(std::string identifier) { return Identity(std::move(identifier)); }
        static Identity file(std::string relativePath, std::string sha256) {
            return Identity(File{std::move(relativePath), std::move(sha256)});
        }
        static Identity uuid(QMUUID identifier) { return Identity(identifier); }

        // The identifier itself, the file's relative path, or "urn:uuid:" and the UUID in lower case.
        std::string value() const;

        // The alternative held: the transform identifier, the file, or the UUID.
        const std::variant<std::string, File, QMUUID>& alternative() const { return alternative_; }

        friend bool operator==(const Identity&, const Identity&) = default;

    private:
        explicit Identity(std::variant<std::string, File, QMUUID> alternative)
            : alternative_(std::move(alternative)) {}

        std::variant<std::string, File, QMUUID> alternative_;
    };

    ACESTransformReference(Identity identity_, std::optional<std::string> sourceURL_,
                           std::string description_ = "")
        : identity(std::move(identity_)), sourceURL(std::move(sourceURL_)),
          description(std::move(description_)) {}

    Identity identity;
    std::optional<std::string> sourceURL;
    std::string description;

    friend bool operator==(const ACESTransformReference&, const ACESTransformReference&) = default;
};
