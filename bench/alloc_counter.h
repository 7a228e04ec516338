#pragma once
// Counts heap allocations made by this program (operator new is replaced in
// alloc_counter.cpp), so benchmarks can report allocations per frame.
#include <cstdint>

namespace bench {
std::uint64_t allocations();
}
