// A run allocates its grids once, when the field is made; the generations allocate nothing.
// Its own program, since it counts every allocation the process makes.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "cell_field.h"
#include "rule_table.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace tessivo {
namespace {

// Counts the cells, as a painter that allocates nothing.
struct CountingPainter {
  void PaintCell(int, int, std::uint8_t) { ++paints; }
  void PresentAndYield() { ++yields; }
  long paints = 0;
  long yields = 0;
};

TEST(Generations, AllocateNothing) {
  RuleTable rule;
  rule.ToggleRuleEntry(0, 0);
  rule.ToggleRuleEntry(2, 0);
  auto field = std::make_unique<CellField>();
  field->ResetField(660, 358);
  CountingPainter painter;
  const long before = allocations.load();
  field->RunGenerations(40, rule, painter);
  EXPECT_EQ(allocations.load(), before);
  EXPECT_GT(painter.paints, 0);
  EXPECT_EQ(painter.yields, 40 * 7);
}

}  // namespace
}  // namespace tessivo
