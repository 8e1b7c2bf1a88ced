#pragma once
// The result of rendering a name preview: the rendered text, or the first token of the template
// that has no value yet.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMSettings/Naming/NamingToken.h>
#include <optional>
#include <string>
#include <utility>
#include <variant>

class NamingDisplayRendering {
public:
    static NamingDisplayRendering value(std::string text) { return NamingDisplayRendering(std::move(text)); }
    static NamingDisplayRendering missing(NamingToken token) {
        return NamingDisplayRendering(std::move(token));
    }

    bool isValue() const { return std::holds_alternative<std::string>(storage_); }
    // The rendered text of a value; none for a missing token.
    std::optional<std::string> text() const;
    // The token without a value; none for a value.
    std::optional<NamingToken> missingToken() const;

    friend bool operator==(const NamingDisplayRendering&, const NamingDisplayRendering&) = default;

private:
    explicit NamingDisplayRendering(std::string text) : storage_(std::move(text)) {}
    explicit NamingDisplayRendering(NamingToken token) : storage_(std::move(token)) {}

    std::variant<std::string, NamingToken> storage_;
};
