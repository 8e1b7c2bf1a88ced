#include <QMDeviceDeckLink/Discovery/QMDeckLinkAdmissionQueue.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <QMThreadKit/QMThreadRole.h>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

const QMDispatchQueue& QMDeckLinkAdmissionQueue() {
    // Never destroyed: blocks may still be posted to it while the process exits.
    static const QMDispatchQueue* const queue = [] {
        std::optional<QMDispatchQueueAttributes> attributes;
        if (!QMThreadMakeQueueAttributes(QMThreadRoleUIWork, nullptr, &attributes) || !attributes) {
            std::fprintf(stderr, "[QMDeckLink] no queue attributes for the DeckLink admission queue\n");
            std::abort();
        }
        auto* made = new QMDispatchQueue(QMDispatchQueue::makeSerial(
            std::string(QM_APPLICATION_IDENTIFIER) + ".DeckLinkAdmission", *attributes));
        QMThreadAffinityTagQueue(*made);
        return made;
    }();
    return *queue;
}
