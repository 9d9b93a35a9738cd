#pragma once

namespace bv::test
{
/** Counts the heap allocations, by new or malloc, that the calling thread makes while this lives. */
class AllocationCounter
{
public:
    AllocationCounter() noexcept;

    long count() const noexcept;

private:
    long countAtStart;
};
} // namespace bv::test
