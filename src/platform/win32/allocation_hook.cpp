// The program's allocator: malloc, and on failure it notes how many bytes were
// asked for before throwing std::bad_alloc, so that the handler's boundary can
// name them in the allocation-failure error.
#include <cstdlib>
#include <new>

#include "shell/program_end.h"

void* operator new(std::size_t size) {
    if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
    morvish::noteFailedAllocation(size);
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
