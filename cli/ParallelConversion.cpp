#include "cli/ParallelConversion.h"

#include <filesystem>
#include <set>

#include "cli/PictureChains.h"
#include "cli/WorkerPool.h"

namespace {

enum class Step { Thumbnail, DisplayCopy };

struct ChainCursor {
    std::size_t member = 0;
    Step step = Step::Thumbnail;
};

class Conversion {
public:
    Conversion(const std::vector<PictureWork>& pictures, const std::string& workerDirectory,
               std::size_t maxWorkers, const platform::InterruptWatch& watch,
               const std::function<void(std::size_t)>& onPictureDone)
        : pictures(pictures), workerDirectory(workerDirectory), chains(PictureChains(pictures)),
          cursors(chains.size()), maxWorkers(maxWorkers < 1 ? 1 : maxWorkers), watch(watch),
          onPictureDone(onPictureDone) {
        outcome.listed.assign(pictures.size(), false);
        outcome.thumbnailNotStarted.assign(pictures.size(), false);
        outcome.displayCopyNotStarted.assign(pictures.size(), false);
        for (std::size_t c = 0; c < chains.size(); ++c) ready.insert({chains[c][0], c});
    }

    ConversionOutcome Run() {
        for (;;) {
            TakeInterrupts();
            StartReadyJobs();
            if (pool.Alive() == 0) break;
            std::vector<WorkerPool::Ended> ended = pool.Wait(watch, seenInterrupts);
            TakeInterrupts();
            for (const WorkerPool::Ended& worker : ended) Finished(worker.tag, worker.status);
        }
        TakeInterrupts();
        return outcome;
    }

private:
    const std::vector<PictureWork>& pictures;
    const std::string& workerDirectory;
    std::vector<std::vector<std::size_t>> chains;
    std::vector<ChainCursor> cursors;
    std::size_t maxWorkers;
    const platform::InterruptWatch& watch;
    const std::function<void(std::size_t)>& onPictureDone;
    WorkerPool pool;
    // Chains with a job to start, keyed by the listing position of that job's picture, so
    // work is started in listing order.
    std::set<std::pair<std::size_t, std::size_t>> ready;
    int seenInterrupts = 0;
    bool stopping = false;
    std::size_t done = 0;
    ConversionOutcome outcome;

    std::size_t PictureOf(std::size_t chain) const { return chains[chain][cursors[chain].member]; }

    const ResizeJob& JobOf(std::size_t chain) const {
        const PictureWork& picture = pictures[PictureOf(chain)];
        return cursors[chain].step == Step::Thumbnail ? picture.thumbnail : picture.displayCopy;
    }

    void StartReadyJobs() {
        while (!outcome.cancelled && !ready.empty() && pool.Alive() < maxWorkers) {
            std::size_t chain = ready.begin()->second;
            ready.erase(ready.begin());
            const ResizeJob& job = JobOf(chain);
            if (!pool.Start(job.Argv(workerDirectory + "/" + job.program), chain)) {
                auto& notStarted = cursors[chain].step == Step::Thumbnail ? outcome.thumbnailNotStarted
                                                                          : outcome.displayCopyNotStarted;
                notStarted[PictureOf(chain)] = true;
                Advance(chain, true);
            }
        }
    }

    void TakeInterrupts() {
        int count = watch.Count();
        if (count == seenInterrupts) return;
        seenInterrupts = count;
        outcome.cancelled = true;
        if (count >= 2) {
            stopping = true;
            // A worker that ignores the polite request is ended at the third Ctrl-C.
            pool.Stop(count == 2 ? platform::StopRequest::Polite : platform::StopRequest::Forced);
        }
    }

    void Finished(std::size_t chain, platform::ExitStatus status) {
        const bool stoppedByUs = stopping && status.signalled;
        if (stoppedByUs) {
            std::error_code ignored;
            std::filesystem::remove(JobOf(chain).output, ignored);
        }
        Advance(chain, !stoppedByUs);
    }

    // The chain's current job has ended (completed: not stopped by a second Ctrl-C); queue
    // its next one unless the run is cancelled.
    void Advance(std::size_t chain, bool completed) {
        ChainCursor& cursor = cursors[chain];
        if (cursor.step == Step::Thumbnail) {
            if (!completed || outcome.cancelled) return;
            cursor.step = Step::DisplayCopy;
        } else {
            if (!completed) return;
            outcome.listed[PictureOf(chain)] = true;
            onPictureDone(++done);
            if (++cursor.member == chains[chain].size() || outcome.cancelled) return;
            cursor.step = Step::Thumbnail;
        }
        ready.insert({PictureOf(chain), chain});
    }
};

}  // namespace

ConversionOutcome ConvertPictures(const std::vector<PictureWork>& pictures,
                                  const std::string& workerDirectory, std::size_t maxWorkers,
                                  const platform::InterruptWatch& watch,
                                  const std::function<void(std::size_t done)>& onPictureDone) {
    return Conversion(pictures, workerDirectory, maxWorkers, watch, onPictureDone).Run();
}
