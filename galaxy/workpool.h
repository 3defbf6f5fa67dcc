// A small pool of worker threads for work that splits into independent pieces, such as the
// sectors a view or a search needs generated. One pool serves the process; its threads start on
// first use and wait for work until the process ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// Runs job(i, context) for every i in 0..count-1 on all cores and returns when every piece is
// done. The calling thread takes pieces too. Jobs see the caller's galaxy variant. A job must not
// call parallelFor itself. While the workers are busy with another thread's call, the caller does
// all of its pieces itself rather than wait: a long search's batch never holds up the window.
void parallelFor(int32_t count, void (*job)(int32_t i, void* context), void* context);

// As parallelFor, but the calling thread first runs alongside(context) while the workers take
// the pieces, and takes what is left only after it: the pieces can work ahead of what the caller
// does. Returns when all is done. Without free workers the pieces run only after alongside, so
// alongside may wait only for work that a worker has already begun; whatever nobody has begun it
// must do itself.
void parallelForAlongside(int32_t count, void (*job)(int32_t i, void* context),
                          void (*alongside)(void* context), void* context);

// Threads that take part in parallelFor, the caller included.
int32_t workerCount();

// What a long search and the shell share while the search runs on its own thread: the shell
// asks it to stop, the search reports how far it got.
struct TaskControl {
    std::atomic<bool> stop{false};
    std::atomic<int32_t> done{0};  // pieces finished
    std::atomic<int32_t> total{0}; // pieces in all, 0 while unknown
};

// True once the shell asked the search to stop (a null control never stops).
inline bool stopRequested(const TaskControl* control) {
    return control && control->stop.load(std::memory_order_relaxed);
}

// A long search on a thread of its own, so that the window keeps painting while it runs: the
// shell starts it, polls it on its ticks, and stops it on Escape or when it starts another.
struct BackgroundTask {
    TaskControl control;
    std::atomic<bool> finished{false};
    std::thread thread;
    ~BackgroundTask(); // stops a task still running
};

// Starts run(control, context) on the task's thread with the caller's galaxy variant; a task
// still running is stopped first. The context must outlive the run.
void startBackgroundTask(BackgroundTask* task, void (*run)(TaskControl* control, void* context),
                         void* context);
// True while the task runs (started and not yet finished).
bool backgroundTaskRunning(BackgroundTask* task);
// Asks the task to stop and waits until it has.
void stopBackgroundTask(BackgroundTask* task);
// Waits until no background task is running its search. The headless driver calls it before
// each simulated tick, so that a search takes no simulated time and its frames are the same on
// every run.
void waitForBackgroundTasks();
