#pragma once

// Ending the program, behind a seam so that tests running in-process can observe it.
class ProgramEnder {
public:
    virtual ~ProgramEnder() = default;
    // The real one never returns. A test's may; its caller then does nothing further.
    virtual void End() = 0;
};

ProgramEnder& Ending();
void SetEnding(ProgramEnder* ender);  // nullptr restores the real one

inline void EndProgram() { Ending().End(); }
