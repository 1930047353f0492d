#pragma once
#include <functional>

namespace imaging_test {

// What running `work` in a child process adds to the peak resident memory that a child of
// the test doing nothing reaches, in kilobytes.
long ChildPeakKilobytes(const std::function<void()>& work);

}  // namespace imaging_test
