// A stand-in for the worker: for "-i IN -o OUT ...", appends "start<TAB>IN<TAB>OUT" to the log named
// by PICTAVO_FAKE_WORKER_LOG, sleeps PICTAVO_FAKE_WORKER_MS milliseconds, writes IN's path
// into OUT (nothing when IN does not exist), appends "end<TAB>IN<TAB>OUT" and ends. In the
// one-load form ("--one-load -i IN -o OUT ... -o OUT2 ...") it logs the first output and
// writes every one.
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// One write with O_APPEND, so lines of workers running at once never interleave.
void Log(const std::string& line) {
    const char* path = std::getenv("PICTAVO_FAKE_WORKER_LOG");
    if (!path) return;
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    std::string text = line + "\n";
    (void)!write(fd, text.data(), text.size());
    close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    const bool oneLoad = argc > 1 && std::string(argv[1]) == "--one-load";
    const int first = oneLoad ? 2 : 1;
    if (argc < first + 4 || std::string(argv[first]) != "-i" || std::string(argv[first + 2]) != "-o")
        return 2;
    std::string input = argv[first + 1];
    std::vector<std::string> outputs = {argv[first + 3]};
    for (int i = first + 4; oneLoad && i + 1 < argc; ++i)
        if (std::string(argv[i]) == "-o") outputs.push_back(argv[i + 1]);
    Log("start\t" + input + "\t" + outputs.front());
    if (const char* ms = std::getenv("PICTAVO_FAKE_WORKER_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
    bool exists = std::ifstream(input).good();
    for (const std::string& output : outputs)
        if (exists) std::ofstream(output, std::ios::binary) << input << "\n";
    Log("end\t" + input + "\t" + outputs.front());
    return exists ? 0 : 1;
}
