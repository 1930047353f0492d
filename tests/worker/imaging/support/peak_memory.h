#pragma once
#include <functional>

namespace imaging_test {

// The peak resident memory of a child process that runs `work` and ends, in kilobytes. The
// child starts with the test's own pages, which count towards it.
long ChildPeakKilobytes(const std::function<void()>& work);

}  // namespace imaging_test
