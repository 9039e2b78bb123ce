// The installed MoveView, and the one that shows nothing.
#include "common/move_view.h"

namespace {

void noCell(int16_t, int16_t, int16_t) {}
void noBallStep(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void noScore(int16_t, int16_t, int16_t) {}
void nothing() {}
void noLetterTried(int16_t) {}
void noLetterTaken(int16_t, int16_t) {}
void noTone(int16_t, int16_t) {}

// A constant address, so moveView has a valid target even before any start-up code runs.
const MoveView* installedView = &nullMoveView;

}  // namespace

const MoveView nullMoveView = {
    .cell = noCell,
    .ballStep = noBallStep,
    .score = noScore,
    .scores = nothing,
    .sidePanel = nothing,
    .thinking = nothing,
    .letterTried = noLetterTried,
    .letterTaken = noLetterTaken,
    .tone = noTone,
    .retrace = nothing,
};

void installMoveView(const MoveView* view) {
  // Because null is replaced here, moveView can dereference without a test. Only the pointer is
  // kept, so the view must outlive its use.
  installedView = view != nullptr ? view : &nullMoveView;
}

const MoveView& moveView() { return *installedView; }
