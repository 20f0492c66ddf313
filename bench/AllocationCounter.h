#pragma once
// Counts heap allocations in a benchmark program: linking AllocationCounter.cpp replaces
// the global operator new/delete of that program with counting ones.

namespace bench {

// Allocations made by the program so far.
long long allocationCount();

}  // namespace bench
