#include "cli/ParallelConversion.h"

#include <filesystem>
#include <set>

#include "cli/PictureChains.h"
#include "cli/WorkerPool.h"

namespace {

// A picture's runs: its thumbnail, then its display copy; or both in one run.
enum class Step { Thumbnail, DisplayCopy, Both };

struct ChainCursor {
    std::size_t member = 0;
    Step step = Step::Thumbnail;
};

class Conversion {
public:
    Conversion(const std::vector<PictureWork>& pictures, const std::string& workerDirectory,
               std::size_t maxWorkers, bool oneLoad, const platform::InterruptWatch& watch,
               const std::function<void(std::size_t)>& onPictureDone)
        : pictures(pictures), workerDirectory(workerDirectory), chains(PictureChains(pictures)),
          firstStep(oneLoad ? Step::Both : Step::Thumbnail), cursors(chains.size(), {0, firstStep}),
          maxWorkers(maxWorkers < 1 ? 1 : maxWorkers), watch(watch), onPictureDone(onPictureDone) {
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
    Step firstStep;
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

    // The jobs of the chain's current run; a large copy comes with the display copy.
    std::vector<ResizeJob> JobsOf(std::size_t chain) const {
        const PictureWork& picture = pictures[PictureOf(chain)];
        const Step step = cursors[chain].step;
        if (step == Step::Thumbnail) return {picture.thumbnail};
        std::vector<ResizeJob> jobs;
        if (step == Step::Both) jobs.push_back(picture.thumbnail);
        jobs.push_back(picture.displayCopy);
        if (picture.largeCopy) jobs.push_back(*picture.largeCopy);
        return jobs;
    }

    void StartReadyJobs() {
        while (!outcome.cancelled && !ready.empty() && pool.Alive() < maxWorkers) {
            std::size_t chain = ready.begin()->second;
            ready.erase(ready.begin());
            const std::vector<ResizeJob> jobs = JobsOf(chain);
            const std::string program = workerDirectory + "/" + jobs.front().program;
            const std::string error =
                pool.Start(jobs.size() == 1 ? jobs.front().Argv(program) : OneLoadArgv(program, jobs), chain);
            if (!error.empty()) {
                if (outcome.workerNotStarted.empty()) outcome.workerNotStarted = program + ": " + error;
                const Step step = cursors[chain].step;
                if (step != Step::DisplayCopy) outcome.thumbnailNotStarted[PictureOf(chain)] = true;
                if (step != Step::Thumbnail) outcome.displayCopyNotStarted[PictureOf(chain)] = true;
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
            for (const ResizeJob& job : JobsOf(chain)) {
                std::error_code ignored;
                std::filesystem::remove(job.output, ignored);
            }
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
            cursor.step = firstStep;
        }
        ready.insert({PictureOf(chain), chain});
    }
};

}  // namespace

ConversionOutcome ConvertPictures(const std::vector<PictureWork>& pictures,
                                  const std::string& workerDirectory, std::size_t maxWorkers, bool oneLoad,
                                  const platform::InterruptWatch& watch,
                                  const std::function<void(std::size_t done)>& onPictureDone) {
    return Conversion(pictures, workerDirectory, maxWorkers, oneLoad, watch, onPictureDone).Run();
}
