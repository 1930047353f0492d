#include "CliWorkerLog.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

std::vector<WorkerEvent> ReadWorkerLog(const std::filesystem::path& log) {
    std::vector<WorkerEvent> events;
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::string kind, input, output;
        std::getline(fields, kind, '\t');
        std::getline(fields, input, '\t');
        std::getline(fields, output, '\t');
        events.push_back({kind == "start", input, output});
    }
    return events;
}

int MostAtOnce(const std::vector<WorkerEvent>& events) {
    int alive = 0, most = 0;
    for (const WorkerEvent& event : events) {
        alive += event.start ? 1 : -1;
        most = std::max(most, alive);
    }
    return most;
}

bool SameOutputOverlapped(const std::vector<WorkerEvent>& events) {
    std::map<std::string, int> writing;
    for (const WorkerEvent& event : events) {
        int& count = writing[event.output];
        count += event.start ? 1 : -1;
        if (count > 1) return true;
    }
    return false;
}

std::vector<std::string> InputsWriting(const std::vector<WorkerEvent>& events, const std::string& output) {
    std::vector<std::string> inputs;
    for (const WorkerEvent& event : events)
        if (event.start && event.output == output) inputs.push_back(event.input);
    return inputs;
}

std::filesystem::path FakeWorkerDir() {
    return std::filesystem::path(PICTAVO_BIN_DIR).parent_path() / "tests" / "cli-fake-worker";
}
