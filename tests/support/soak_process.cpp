// What the process itself tells the soak: the bytes of its heap in use, and, when it ends by a
// crash or a sanitizer's finding, which message it was handling.
#include "support/soak_run.h"

#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_SANITIZED 1
#endif
#endif

#ifdef SOAK_SANITIZED
// The sanitizer's allocator counts what it holds for the program, and it calls back before it
// ends the process on a finding (its header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_set_death_callback(void (*callback)());
#endif

size_t heapBytesInUse() {
#ifdef SOAK_SANITIZED
    return __sanitizer_get_current_allocated_bytes();
#else
    // The C library counts the small blocks it keeps in its per-thread cache of freed blocks as
    // in use. Taking every such block (16 of each cached size) out of the cache while counting,
    // and leaving out what was taken, leaves exactly the program's blocks.
    constexpr int Sizes = 64, Each = 16;
    static void* taken[Sizes * Each];
    size_t takenBytes = 0;
    for (int i = 0; i < Sizes * Each; i++) {
        taken[i] = std::malloc(static_cast<size_t>(24 + 16 * (i / Each)));
        if (taken[i]) takenBytes += malloc_usable_size(taken[i]) + sizeof(size_t);
    }
    struct mallinfo2 m = mallinfo2();
    for (void*& p : taken) {
        std::free(p);
        p = nullptr;
    }
    return m.uordblks + m.hblkhd - takenBytes;
#endif
}

namespace soak {

namespace {

bool reporting;

void nameTheRunningMessage() {
    if (!reporting) return;
    unsigned long long seed = State.plan->seed;
    long long messages = State.out.messages;
    char text[200];
    int n = std::snprintf(text, sizeof text,
                          "soak: the process ends at seed %llu, message %lld; replay with "
                          "VANTOR_SOAK_SEED=%llu VANTOR_SOAK_MESSAGES=%lld\n",
                          seed, messages - 1, seed, messages);
    if (n > 0) (void)!write(2, text, static_cast<size_t>(n));
}

#ifndef SOAK_SANITIZED
const int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
sighandler_t previousHandlers[5];

void crashed(int signal) {
    nameTheRunningMessage();
    ::signal(signal, SIG_DFL);
    raise(signal);
}
#endif

} // namespace

CrashReport::CrashReport() {
    reporting = true;
#ifdef SOAK_SANITIZED
    __sanitizer_set_death_callback(nameTheRunningMessage);
#else
    for (int i = 0; i < 5; i++) previousHandlers[i] = ::signal(CrashSignals[i], crashed);
#endif
}

CrashReport::~CrashReport() {
#ifdef SOAK_SANITIZED
    __sanitizer_set_death_callback(nullptr);
#else
    for (int i = 0; i < 5; i++) ::signal(CrashSignals[i], previousHandlers[i]);
#endif
    reporting = false;
}

} // namespace soak
