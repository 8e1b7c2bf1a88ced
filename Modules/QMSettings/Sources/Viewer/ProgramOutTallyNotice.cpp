#include <QMSettings/Viewer/ProgramOutTallyNotice.h>

std::string_view ProgramOutTallyNotice::textKey() const {
    switch (value_) {
    case processedOutputOff:
        return "sdiout.tally.processed_off";
    case sourceNotProcessed:
        return "sdiout.tally.source_not_processed";
    case hdrNotProcessed:
        return "sdiout.tally.hdr";
    }
    return "sdiout.tally.processed_off";
}
