#include <QMDispatch/QMAlternateSignalStack.h>
#include <algorithm>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

QMAlternateSignalStack::QMAlternateSignalStack() {
    stack_t current{};
    if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) {
        return;
    }
    const long page = ::sysconf(_SC_PAGESIZE);
    const long minimum = ::sysconf(_SC_MINSIGSTKSZ);
    const std::size_t pageBytes = page > 0 ? static_cast<std::size_t>(page) : 4096;
    std::size_t usable =
        std::max<std::size_t>(kStackBytes, minimum > 0 ? static_cast<std::size_t>(minimum) : 0);
    usable = (usable + pageBytes - 1) / pageBytes * pageBytes;

    const std::size_t mappingBytes = usable + pageBytes;
    void* mapping =
        ::mmap(nullptr, mappingBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED) {
        return;
    }
    // The stack grows down: the lowest page is the guard.
    if (::mprotect(mapping, pageBytes, PROT_NONE) != 0) {
        ::munmap(mapping, mappingBytes);
        return;
    }
    stack_t alternate{};
    alternate.ss_sp = static_cast<char*>(mapping) + pageBytes;
    alternate.ss_size = usable;
    alternate.ss_flags = 0;
    if (::sigaltstack(&alternate, nullptr) != 0) {
        ::munmap(mapping, mappingBytes);
        return;
    }
    mapping_ = mapping;
    mappingBytes_ = mappingBytes;
    stack_ = alternate.ss_sp;
    size_ = usable;
}

QMAlternateSignalStack::~QMAlternateSignalStack() {
    if (stack_ == nullptr) {
        return;
    }
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == stack_ &&
        (current.ss_flags & SS_DISABLE) == 0) {
        stack_t disabled{};
        disabled.ss_flags = SS_DISABLE;
        if (::sigaltstack(&disabled, nullptr) != 0) {
            // Still in use: leaving the memory mapped is the only safe choice.
            return;
        }
    }
    ::munmap(mapping_, mappingBytes_);
}
