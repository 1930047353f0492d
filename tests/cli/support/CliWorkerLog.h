#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The fake worker's log: one event per line, "start" or "end", with the job's input and output.
struct WorkerEvent {
    bool start;
    std::string input;
    std::string output;
};

std::vector<WorkerEvent> ReadWorkerLog(const std::filesystem::path& log);
// The most workers alive at once by the log.
int MostAtOnce(const std::vector<WorkerEvent>& events);
// True when two jobs writing the same output overlapped.
bool SameOutputOverlapped(const std::vector<WorkerEvent>& events);
// The inputs of the jobs that wrote the output, in the order they started.
std::vector<std::string> InputsWriting(const std::vector<WorkerEvent>& events, const std::string& output);

// Where the fake worker program lies.
std::filesystem::path FakeWorkerDir();
