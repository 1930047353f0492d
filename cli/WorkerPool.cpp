#include "cli/WorkerPool.h"

std::string WorkerPool::Start(const std::vector<std::string>& argv, std::size_t tag) {
    const platform::Spawned worker = platform::Spawn(argv.at(0), argv, {.ownGroup = true});
    if (worker.Started()) running.push_back({worker.id, tag});
    return worker.error;
}

std::vector<WorkerPool::Ended> WorkerPool::Reap() {
    std::vector<Ended> ended;
    for (auto it = running.begin(); it != running.end();) {
        if (const std::optional<platform::ExitStatus> status = platform::Ended(it->id)) {
            ended.push_back({it->tag, *status});
            it = running.erase(it);
        } else {
            ++it;
        }
    }
    return ended;
}

std::vector<WorkerPool::Ended> WorkerPool::Wait(const platform::InterruptWatch& watch, int seenInterrupts) {
    for (;;) {
        std::vector<Ended> ended = Reap();
        if (!ended.empty() || running.empty() || watch.Count() > seenInterrupts) return ended;
        watch.Wait();
    }
}

void WorkerPool::Stop(platform::StopRequest request) const {
    for (const Running& worker : running) platform::Stop(worker.id, request);
}
