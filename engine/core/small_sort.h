#pragma once
// A stable insertion sort for the short lists sorted every frame (cameras,
// canvases). std::stable_sort asks the heap for a buffer on each call.
#include <utility>

namespace yw {

template <class It, class Less>
void stableSortSmall(It first, It last, Less less) {
  if (first == last) return;
  for (It i = first + 1; i != last; ++i) {
    auto v = std::move(*i);
    It j = i;
    for (; j != first && less(v, *(j - 1)); --j) *j = std::move(*(j - 1));
    *j = std::move(v);
  }
}

}  // namespace yw
