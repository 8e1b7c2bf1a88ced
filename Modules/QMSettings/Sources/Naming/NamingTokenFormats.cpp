// The built-in templates and the palettes of the template editor.

#include <QMSettings/Naming/NamingToken.h>

namespace {

using Tokens = std::vector<NamingToken>;

NamingToken text(const char* value) {
    return NamingToken::literal(value);
}

NamingToken autoTake() {
    return NamingToken::takeNumber(CounterFormat::auto_);
}

NamingToken autoCounter() {
    return NamingToken::counter(CounterFormat::auto_);
}

} // namespace

const Tokens& NamingToken::sceneCutTakeCamFormat() {
    static const Tokens tokens{text("S"),  scene(),    text("_C"), shot(),
                               text("_T"), autoTake(), text("-"),  cameraLabel()};
    return tokens;
}

const Tokens& NamingToken::defaultFormat() {
    return sceneCutTakeCamFormat();
}

const Tokens& NamingToken::timestampSourceFormat() {
    static const Tokens tokens{year(), text("-"), month(),  text("-"), day(),       text("_"),
                               hour(), minute(),  second(), text("_"), sourceName()};
    return tokens;
}

const Tokens& NamingToken::cameraLetterFormat() {
    static const Tokens tokens{text("S"),  scene(),       text("_"), cameraLabel(),
                               text("_T"), autoCounter(), text("-"), recordingName()};
    return tokens;
}

const Tokens& NamingToken::slateStyleFormat() {
    static const Tokens tokens{scene(), cameraLabel(), text("_"), autoTake(), text("-"), recordingName()};
    return tokens;
}

const Tokens& NamingToken::arriStyleFormat() {
    static const Tokens tokens{clipName()};
    return tokens;
}

const Tokens& NamingToken::arriWithSlateFormat() {
    static const Tokens tokens{clipName(), text("_S"), scene(), text("_T"), autoTake()};
    return tokens;
}

const Tokens& NamingToken::dramaFormat() {
    static const Tokens tokens{episode(),  text("_S"), scene(),   text("_C"),   shot(),
                               text("_T"), autoTake(), text("-"), cameraLabel()};
    return tokens;
}

const Tokens& NamingToken::testFormat() {
    static const Tokens tokens{text("S"),      scene(),       text("_C"), shot(),
                               text("_TEST-"), autoCounter(), text("-"),  cameraLabel()};
    return tokens;
}

const Tokens& NamingToken::paletteTokens() {
    static const Tokens tokens{year(),
                               month(),
                               week(),
                               day(),
                               autoCounter(),
                               hour(),
                               minute(),
                               second(),
                               timecode(TimecodeFormat::hhmmss),
                               sourceName(),
                               destinationName(),
                               recordingName(),
                               folderName(),
                               avPresetName(),
                               reel(),
                               round(),
                               clipName(),
                               scene(),
                               shot(),
                               autoTake(),
                               cameraLabel(),
                               destinationLetter(),
                               episode(),
                               lensFocalMM()};
    return tokens;
}

const Tokens& NamingToken::autoFolderPaletteTokens() {
    static const Tokens tokens = [] {
        Tokens all = paletteTokens();
        std::erase(all, lensFocalMM());
        return all;
    }();
    return tokens;
}
