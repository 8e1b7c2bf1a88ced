// Mirelvast entry point. Runs the start-up steps that exist so far, in their order, and says
// plainly what it cannot do yet.
#include <QMFoundation/MirelvastSingleInstanceLock.h>
#include <QMFoundation/QMBuildProfile.h>

#include <cstdio>

int main() {
    std::printf("Mirelvast %s\n", QM_PRODUCT_VERSION);

    // Direct distribution: files are reached by plain paths.
    QMBuildProfile::configure(QMBuildProfile::direct);

    const auto acquisition = MirelvastSingleInstanceLock::shared().acquire();
    if (const auto* denial = acquisition.denial()) {
        std::fprintf(stderr, "Mirelvast cannot start: %s\n", denial->detail.c_str());
        return 1;
    }
    std::printf("Single-instance lock held: %s\n", acquisition.acquiredValue()->lockPath.c_str());
    std::printf("The recorder's application shell is not built yet: no window, device or recording is "
                "available.\n");
    return 0;
}
