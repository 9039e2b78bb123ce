// The board bounds of the two board layouts, as the game's own geometry table has them.
#pragma once
#include "common/layout_table.h"

namespace support {

// The row of the small (big == false) or big board layout; the bounds are the same on every
// adapter.
inline const LayoutGeometry& boardGeometry(bool big) {
  return layoutGeometry(big ? kBigLayout : kSmallLayout, VGA);
}

}  // namespace support
