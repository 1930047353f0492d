#pragma once

// Holds the implementation of a seam in use: the real one unless a test has put its own.
template <class Interface>
class SeamSlot {
public:
    explicit SeamSlot(Interface& real) : real(real), current(&real) {}
    Interface& Get() const { return *current; }
    void Set(Interface* replacement) { current = replacement ? replacement : &real; }

private:
    Interface& real;
    Interface* current;
};
