#pragma once
#include <string>

namespace worker {

// True when both paths exist and reach one file (the same spelling, a link or a different
// spelling of it): the same device and inode.
bool NamesSameFile(const std::string& first, const std::string& second);

}  // namespace worker
