#include <QMDispatch/QMAlternateSignalStack.h>
#include <QMDispatch/QMDispatchQueue.h>
#include <atomic>
#include <cstdint>
#include <gtest/gtest.h>
#include <signal.h>
#include <thread>

namespace {

stack_t currentAlternateStack() {
    stack_t current{};
    ::sigaltstack(nullptr, &current);
    return current;
}

bool hasAlternateStack() {
    return (currentAlternateStack().ss_flags & SS_DISABLE) == 0;
}

std::atomic<std::uintptr_t> qmHandlerFrame{0};

void recordHandlerFrame(int) {
    volatile char local = 0;
    qmHandlerFrame.store(reinterpret_cast<std::uintptr_t>(&local));
}

// A handler that asks for the alternate stack gets it, for the thread's life only.
TEST(QMAlternateSignalStack, GivesAThreadAStackItsHandlersRunOn) {
    struct sigaction action {};
    action.sa_handler = recordHandlerFrame;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);

    std::thread([] {
        ASSERT_FALSE(hasAlternateStack());
        {
            const QMAlternateSignalStack stack;
            ASSERT_TRUE(stack.installed());
            EXPECT_GE(stack.size(), QMAlternateSignalStack::kStackBytes);
            const stack_t current = currentAlternateStack();
            ASSERT_TRUE(hasAlternateStack());
            EXPECT_EQ(current.ss_size, stack.size());

            ::pthread_kill(::pthread_self(), SIGUSR1);
            const auto base = reinterpret_cast<std::uintptr_t>(current.ss_sp);
            const std::uintptr_t frame = qmHandlerFrame.load();
            EXPECT_GE(frame, base);
            EXPECT_LT(frame, base + current.ss_size);
        }
        EXPECT_FALSE(hasAlternateStack());
    }).join();

    ::sigaction(SIGUSR1, &previous, nullptr);
}

TEST(QMAlternateSignalStack, KeepsTheStackAThreadAlreadyHas) {
    std::thread([] {
        static char ownStack[65536];
        stack_t own{};
        own.ss_sp = ownStack;
        own.ss_size = sizeof ownStack;
        ASSERT_EQ(::sigaltstack(&own, nullptr), 0);
        {
            const QMAlternateSignalStack stack;
            EXPECT_FALSE(stack.installed());
            EXPECT_EQ(stack.size(), 0u);
            EXPECT_EQ(currentAlternateStack().ss_sp, ownStack);
        }
        EXPECT_EQ(currentAlternateStack().ss_sp, ownStack);
        stack_t disabled{};
        disabled.ss_flags = SS_DISABLE;
        ::sigaltstack(&disabled, nullptr);
    }).join();
}

TEST(QMAlternateSignalStack, EveryWorkerThreadHasOne) {
    for (const QMQoSClass qosClass : {QMQoSClass::background, QMQoSClass::utility, QMQoSClass::defaultClass,
                                      QMQoSClass::userInitiated, QMQoSClass::userInteractive}) {
        std::size_t size = 0;
        QMDispatchQueue::global(qosClass).sync([&] {
            const stack_t current = currentAlternateStack();
            size = (current.ss_flags & SS_DISABLE) == 0 ? current.ss_size : 0;
        });
        EXPECT_GE(size, QMAlternateSignalStack::kStackBytes) << static_cast<int>(qosClass);
    }
}

} // namespace
