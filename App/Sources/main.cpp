// Mirelvast entry point. Runs the start-up steps that exist and says plainly what it cannot do yet.
#include <QMDispatch/QMQoS.h>
#include <cstdio>

int main() {
    std::printf("Mirelvast %s\n", QM_PRODUCT_VERSION);
    std::printf(
        "The recorder's application shell is not built yet: no window, device or recording is available.\n");
    return QMDispatchIsMainThread() ? 0 : 1;
}
