// The list of balls that the fall engine drops, the end test counts and the computer weighs.
#include "rules/ball_list.h"

#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/board.h"
#include "common/int16.h"

BallList ballList;
int16_t ballCount = 0;

namespace {

// The balls among the `width` cells from `cells` (at most 64) as bits: bit i for cells[i]. With
// SSE2 sixteen cells are compared at once; it may read up to 15 cells past the last, which must
// be on the Board.
uint64_t ballBits(const CellCode* cells, int width) {
  uint64_t balls = 0;
#if defined(__SSE2__)
  const __m128i ball = _mm_set1_epi16(BALL);
  for (int i = 0; i < width; i += 16) {
    const __m128i low = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i)), ball);
    const __m128i high =
        _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i + 8)), ball);
    const auto bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
    balls |= static_cast<uint64_t>(bits) << i;
  }
  if (width < 64) balls &= (uint64_t{1} << width) - 1;
#else
  for (int i = 0; i < width; ++i) balls |= static_cast<uint64_t>(cells[i] == BALL) << i;
#endif
  return balls;
}

}  // namespace

void buildBallList() {
  const int16_t stride = geometry.rowStride;
  const int16_t firstCol = geometry.firstCol;
  const int16_t lastCol = geometry.lastCol;
  const int16_t firstRow = geometry.firstRow;
  const int width = lastCol - firstCol + 1;
  int16_t count = 0;
  for (int16_t row = geometry.lastRow; row >= firstRow; --row) {
    const CellCode* cells = board + row * stride;
    const int rowEnd = row * stride + firstCol + (width + 15) / 16 * 16;
    if (width <= 64 && count + width <= kMaxBalls && rowEnd <= kBoardCells) {
      // The row's balls as bits (bit i: column firstCol + i), gathered without a branch on what a
      // cell holds, then listed from the right.
      uint64_t balls = ballBits(cells + firstCol, width);
      for (; balls != 0; balls ^= uint64_t{1} << (63 - std::countl_zero(balls))) {
        const auto col = i16(firstCol + 63 - std::countl_zero(balls));
        ballList.balls[count++] = BallPosition{col, row};
      }
      continue;
    }
    for (int16_t col = lastCol; col >= firstCol; --col) {
      if (cells[col] != BALL) continue;
      if (count == kMaxBalls) {
        ballCount = count;
        return;
      }
      ballList.balls[count++] = BallPosition{col, row};
    }
  }
  ballCount = count;
}

void resetBallList() {
  ballList = BallList{};
  ballCount = 0;
}
