// A stand-in for the worker: for "-i IN -o OUT ...", appends "start<TAB>IN<TAB>OUT" to the log named
// by PICTAVO_FAKE_WORKER_LOG, sleeps PICTAVO_FAKE_WORKER_MS milliseconds, writes IN's path
// into OUT (nothing when IN does not exist), appends "end<TAB>IN<TAB>OUT" and ends.
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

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
    if (argc < 5 || std::string(argv[1]) != "-i" || std::string(argv[3]) != "-o") return 2;
    std::string input = argv[2], output = argv[4];
    Log("start\t" + input + "\t" + output);
    if (const char* ms = std::getenv("PICTAVO_FAKE_WORKER_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
    bool exists = std::ifstream(input).good();
    if (exists) std::ofstream(output, std::ios::binary) << input << "\n";
    Log("end\t" + input + "\t" + output);
    return exists ? 0 : 1;
}
