#include <QMColorProcessing/PreviewHDRPreference.h>

bool PreviewHDRPreference::enabled(const QMUserDefaults& defaults) {
    if (!defaults.objectForKey(key)) {
        return defaultEnabled;
    }
    return defaults.boolForKey(key);
}
