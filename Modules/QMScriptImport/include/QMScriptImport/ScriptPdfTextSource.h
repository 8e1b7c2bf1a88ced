#pragma once
// The lines a screenplay's pages yield, as the PDF script reader's heading logic consumes them.
// ScriptTextSource is the seam between text extraction and heading detection; an
// ArrayScriptTextSource holds lines given directly.
// ScriptSourceLine and ArrayScriptTextSource are plain values; any thread. A ScriptTextSource is
// read on the thread that parses it.

#include <QMBase/QMExpected.h>
#include <QMScriptImport/FinalDraftSceneListParser.h>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One non-blank text line.
struct ScriptSourceLine {
    // 1-based page number.
    std::int64_t page = 1;
    // Trimmed of white space and newlines; never empty.
    std::string text;
    // The first line of its page, or the line after a blank one.
    bool followsBlankLine = false;

    friend bool operator==(const ScriptSourceLine&, const ScriptSourceLine&) = default;
};

class ScriptTextSource {
public:
    virtual ~ScriptTextSource() = default;
    virtual std::int64_t pageCount() const = 0;
    // The lines in reading order.
    virtual QMExpected<std::vector<ScriptSourceLine>, FinalDraftSceneListParser::ParseError>
    lines() const = 0;
};

class ArrayScriptTextSource final : public ScriptTextSource {
public:
    ArrayScriptTextSource(std::int64_t pageCount, std::vector<ScriptSourceLine> lines)
        : pageCount_(pageCount), lines_(std::move(lines)) {}

    std::int64_t pageCount() const override { return pageCount_; }
    QMExpected<std::vector<ScriptSourceLine>, FinalDraftSceneListParser::ParseError> lines() const override {
        return lines_;
    }

private:
    std::int64_t pageCount_;
    std::vector<ScriptSourceLine> lines_;
};
