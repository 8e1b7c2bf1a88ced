#include "Compression/QMCodecLibrarySupport.h"

extern "C" {
#include <libavutil/error.h>
}

QMCompressionError QMCodecFailure(QMCompressionError::Kind kind, std::string message, int status,
                                  QMMediaTime pts) {
    if (status != 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(status, text, sizeof text);
        message += std::string(" (") + text + ")";
    }
    return QMCompressionError{kind, std::move(message), status, pts};
}
