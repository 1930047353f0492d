// The image worker: converts the one picture its command line names into a JPEG file.
#include <string>
#include <vector>

#include "worker/main/modGeneral.h"

int main(int argc, char** argv) { return modGeneral::Main(std::vector<std::string>(argv + 1, argv + argc)); }
