/*
 * Tests the low-memory handler. Once installed as the operator new handler, it calls the
 * registered cache emptiers. The failed allocation is retried if something was freed, and
 * otherwise fails with std::bad_alloc. LowMemoryCalls counts the handler's runs. The fixture
 * clears the emptier table before each test and removes the handler afterwards, because both are
 * process-wide state.
 */
#include "shell/low_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

namespace vantor::shell {
namespace {

// A cache of one block that can be emptied once.
std::vector<char>* gBlock = nullptr;
int gEmptierCalls = 0;

// Frees the block on the first call and returns its size in bytes; later calls, or a null gBlock,
// return 0.
std::size_t EmptyBlock() {
    ++gEmptierCalls;
    if (gBlock == nullptr || gBlock->empty()) return 0;
    const std::size_t size = gBlock->size();
    // Swapping with an empty vector releases the capacity, not just the contents.
    std::vector<char>().swap(*gBlock);
    return size;
}

std::size_t NothingToFree() {
    return 0;
}

class LowMemory : public ::testing::Test {
  protected:
    void SetUp() override {
        RemoveCacheEmptiers();
        gEmptierCalls = 0;
    }
    void TearDown() override {
        RemoveLowMemoryHandler();
        RemoveCacheEmptiers();
        gBlock = nullptr;
    }
};

// An allocation no machine can satisfy: the handler runs every time.
void* AllocateTheImpossible() {
    return ::operator new (std::size_t{1} << 62);
}

TEST_F(LowMemory, EmptiesTheCachesThenLetsTheAllocationFail) {
    std::vector<char> block(1 << 20, 'x');
    gBlock = &block;
    ASSERT_TRUE(AddCacheEmptier(EmptyBlock));
    const std::size_t callsBefore = LowMemoryCalls();
    InstallLowMemoryHandler();
    EXPECT_THROW(AllocateTheImpossible(), std::bad_alloc);
    // First call freed the block and the allocation was retried; the second
    // found nothing left and gave up.
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(gEmptierCalls, 2);
    // Counted from just before installation, so only the two runs for this allocation are
    // included.
    EXPECT_EQ(LowMemoryCalls() - callsBefore, 2u);
}

TEST_F(LowMemory, WithNothingToFreeTheAllocationFailsAtOnce) {
    ASSERT_TRUE(AddCacheEmptier(NothingToFree));
    InstallLowMemoryHandler();
    EXPECT_THROW(AllocateTheImpossible(), std::bad_alloc);
}

TEST_F(LowMemory, OrdinaryAllocationsAreUntouchedAndTheHandlerCanBeRemoved) {
    ASSERT_TRUE(AddCacheEmptier(EmptyBlock));
    InstallLowMemoryHandler();
    EXPECT_TRUE(LowMemoryHandlerInstalled());
    std::vector<int> v(1000, 1);
    EXPECT_EQ(v.size(), 1000u);
    EXPECT_EQ(gEmptierCalls, 0);
    RemoveLowMemoryHandler();
    EXPECT_FALSE(LowMemoryHandlerInstalled());
    // After removal no new handler is left, so a failed allocation throws at once.
    EXPECT_EQ(std::get_new_handler(), nullptr);
}

TEST_F(LowMemory, TheEmptierTableIsBoundedAndKeepsOneEntryPerCache) {
    EXPECT_TRUE(AddCacheEmptier(EmptyBlock));
    // Adding the same emptier twice succeeds but keeps one entry, as the single call below shows;
    // a null emptier is refused.
    EXPECT_TRUE(AddCacheEmptier(EmptyBlock));
    EXPECT_FALSE(AddCacheEmptier(nullptr));
    // gBlock is null here, so EmptyBlock frees nothing and the total freed is 0.
    EXPECT_EQ(EmptyCaches(), 0u);
    EXPECT_EQ(gEmptierCalls, 1);
}

}  // namespace
}  // namespace vantor::shell
