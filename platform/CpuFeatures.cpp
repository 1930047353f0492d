#include "platform/CpuFeatures.h"

#if defined(__x86_64__)
// The header spells C's boolean type, which GCC's C++ takes and clang's does not.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#endif

namespace platform {

bool RunsX86_64V3() {
#if defined(__x86_64__)
    return CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(FMA) && CPU_FEATURE_ACTIVE(BMI1) &&
        CPU_FEATURE_ACTIVE(BMI2) && CPU_FEATURE_ACTIVE(F16C) && CPU_FEATURE_ACTIVE(LZCNT) &&
        CPU_FEATURE_ACTIVE(MOVBE);
#else
    return false;
#endif
}

}  // namespace platform
