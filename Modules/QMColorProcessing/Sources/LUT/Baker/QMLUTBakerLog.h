#pragma once
// One line on stderr under the baker's tag; line breaks inside the text (a compiler's log) become
// spaces so that each report stays one line.

#include <cstdio>
#include <string>

inline void QMLUTBakerLog(std::string line) {
    for (char& character : line) {
        if (character == '\n' || character == '\r') {
            character = ' ';
        }
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    std::fprintf(stderr, "[QMLUTBaker] %s\n", line.c_str());
}
