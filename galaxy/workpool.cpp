// The worker pool: one batch at a time, its pieces handed out by an atomic counter.
#include "galaxy/workpool.h"

#include "galaxy/sector.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct Batch {
    void (*job)(int32_t, void*);
    void* context;
    int32_t count;
    uint8_t variant;
    std::atomic<int32_t> next{0};
    int32_t busy = 0; // workers still working on it, under the pool's lock
};

struct Pool {
    std::mutex turn; // one batch at a time
    std::mutex lock;
    std::condition_variable wake, finished;
    Batch* batch = nullptr;
    uint64_t generation = 0; // counts batches, so that a worker takes each one once
    int32_t workers = 0;
};

void takePieces(Batch& b) {
    galaxyVariant = b.variant;
    for (int32_t i; (i = b.next.fetch_add(1, std::memory_order_relaxed)) < b.count;)
        b.job(i, b.context);
}

void workerLoop(Pool* pool) {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> hold(pool->lock);
    for (;;) {
        pool->wake.wait(hold, [&] { return pool->batch && pool->generation != seen; });
        seen = pool->generation;
        Batch* b = pool->batch;
        b->busy++;
        hold.unlock();
        takePieces(*b);
        hold.lock();
        if (--b->busy == 0) pool->finished.notify_all();
    }
}

// The pool lives as long as the process: its threads are never joined, so it is never freed.
Pool* thePool() {
    static Pool* pool = [] {
        Pool* p = new Pool;
        unsigned cores = std::thread::hardware_concurrency();
        p->workers = cores > 1 ? static_cast<int32_t>(cores) - 1 : 0;
        for (int32_t i = 0; i < p->workers; i++) std::thread(workerLoop, p).detach();
        return p;
    }();
    return pool;
}

} // namespace

int32_t workerCount() {
    return thePool()->workers + 1;
}

namespace {

// Hands the batch to the workers, runs `alongside` (if any) and then takes pieces on the calling
// thread, and returns when every piece is done.
void runBatch(int32_t count, void (*job)(int32_t i, void* context), void (*alongside)(void*),
              void* context, bool singleOnCaller) {
    if (count <= 0) {
        if (alongside) alongside(context);
        return;
    }
    Pool* pool = thePool();
    uint8_t variant = galaxyVariant;
    auto alone = [&] {
        if (alongside) alongside(context);
        for (int32_t i = 0; i < count; i++) job(i, context);
    };
    if (pool->workers == 0 || (count == 1 && singleOnCaller)) {
        alone();
        return;
    }
    std::unique_lock<std::mutex> turn(pool->turn, std::try_to_lock);
    if (!turn.owns_lock()) {
        alone();
        return;
    }
    Batch b;
    b.job = job;
    b.context = context;
    b.count = count;
    b.variant = variant;
    {
        std::lock_guard<std::mutex> hold(pool->lock);
        pool->batch = &b;
        pool->generation++;
    }
    pool->wake.notify_all();
    if (alongside) alongside(context);
    takePieces(b);
    std::unique_lock<std::mutex> hold(pool->lock);
    // Workers that wake after the last piece was taken find nothing left and leave at once; the
    // batch goes away only when none of them is still inside it.
    pool->batch = nullptr;
    pool->finished.wait(hold, [&] { return b.busy == 0; });
}

} // namespace

void parallelFor(int32_t count, void (*job)(int32_t i, void* context), void* context) {
    runBatch(count, job, nullptr, context, true);
}

void parallelForAlongside(int32_t count, void (*job)(int32_t i, void* context),
                          void (*alongside)(void* context), void* context) {
    runBatch(count, job, alongside, context, false);
}

namespace {

// The searches running on background tasks, for waitForBackgroundTasks.
struct RunningTasks {
    std::mutex lock;
    std::condition_variable finished;
    int32_t count = 0;
};

RunningTasks& runningTasks() {
    static RunningTasks* tasks = new RunningTasks; // never freed: tasks may end after exit
    return *tasks;
}

} // namespace

void waitForBackgroundTasks() {
    RunningTasks& t = runningTasks();
    std::unique_lock<std::mutex> hold(t.lock);
    t.finished.wait(hold, [&] { return t.count == 0; });
}

BackgroundTask::~BackgroundTask() {
    stopBackgroundTask(this);
}

void startBackgroundTask(BackgroundTask* task, void (*run)(TaskControl* control, void* context),
                         void* context) {
    stopBackgroundTask(task);
    task->control.stop = false;
    task->control.done = 0;
    task->control.total = 0;
    task->finished = false;
    uint8_t variant = galaxyVariant;
    RunningTasks& running = runningTasks();
    {
        std::lock_guard<std::mutex> hold(running.lock);
        running.count++;
    }
    task->thread = std::thread([task, run, context, variant, &running] {
        galaxyVariant = variant;
        run(&task->control, context);
        task->finished.store(true, std::memory_order_release);
        std::lock_guard<std::mutex> hold(running.lock);
        running.count--;
        running.finished.notify_all();
    });
}

bool backgroundTaskRunning(BackgroundTask* task) {
    if (!task->thread.joinable()) return false;
    if (!task->finished.load(std::memory_order_acquire)) return true;
    task->thread.join();
    return false;
}

void stopBackgroundTask(BackgroundTask* task) {
    if (!task->thread.joinable()) return;
    task->control.stop = true;
    task->thread.join();
}
