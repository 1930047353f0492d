#pragma once

namespace platform {

// Whether the processor and the system run code built for x86-64-v3 (AVX2, FMA, BMI1 and 2,
// F16C, LZCNT, MOVBE): read from what the C library found at start, without asking the
// processor again, which a virtual machine traps at about 10 us a question.
bool RunsX86_64V3();

}  // namespace platform
