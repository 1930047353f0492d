#include "wizard/shell/ProgramEnd.h"

#include <cstdio>
#include <cstdlib>

#include "wizard/shell/SeamSlot.h"

namespace {

class ProcessEnder final : public ProgramEnder {
public:
    // Ends at once, also from inside an event handler of a generation run: nothing may
    // return into the build, and no destructor or unload handler runs.
    [[noreturn]] void End() override {
        std::fflush(nullptr);
        std::_Exit(EXIT_SUCCESS);
    }
};

ProcessEnder realEnder;
SeamSlot<ProgramEnder> enderInUse(realEnder);

}  // namespace

ProgramEnder& Ending() { return enderInUse.Get(); }
void SetEnding(ProgramEnder* ender) { enderInUse.Set(ender); }
