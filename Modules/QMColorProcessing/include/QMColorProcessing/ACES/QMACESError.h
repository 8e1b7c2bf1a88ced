#pragma once
// The refusal of the ACES colour classes: an error domain (the application identifier, a dot and
// the class's short name), a small integer code and an English message.
// Value type; any thread.

#include <string>

struct QMACESError {
    std::string domain;
    int code = 0;
    std::string message;

    // "<application identifier>.ACESColorProcessor"
    static std::string colorProcessorDomain();
    // "<application identifier>.ACESMetalProgram"
    static std::string metalProgramDomain();

    static QMACESError colorProcessor(int code, std::string message) {
        return {colorProcessorDomain(), code, std::move(message)};
    }
    static QMACESError metalProgram(int code, std::string message) {
        return {metalProgramDomain(), code, std::move(message)};
    }

    friend bool operator==(const QMACESError&, const QMACESError&) = default;
};
