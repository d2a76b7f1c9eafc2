#pragma once
// Memory for scene objects. Objects of one size are carved from shared slabs, so components
// of one kind made one after another lie next to each other and the frame's Update pass walks
// memory in order instead of jumping around the heap.
#include <cstddef>

namespace engine::detail {

void* PoolAllocate(std::size_t size);
void PoolFree(void* p, std::size_t size) noexcept;

}  // namespace engine::detail
