// Touch as the mouse, on the picture. The first finger only:
//   - a tap is a left click where the finger was: the pointer moves there as the finger comes
//     down, and the click is made when it is lifted;
//   - a finger held still for HOLD_MS is the right button: the game opens its pop-up menu, the
//     pointer follows the finger, and lifting it releases the button over the item under it;
//   - a finger that moves before then is a drag: it moves the pointer and clicks nothing.
// The page does nothing else with a touch on the picture: no scrolling, no zooming, no text
// selection, no mouse events made up from the touch. The program's side is webTouchPointer and
// webTouchEnded (page_controls.cpp).
import { program } from './program.js';

const HOLD_MS = 500;  // a press held this long is the right button
var DRAG_PX = 10;    // a finger that moved this far (CSS pixels) from where it came down drags

var LEFT = 1;
var RIGHT = 2;

// The finger followed: its identifier, where it came down, where it is now, the buttons it
// holds, whether it has become a drag, and the timer that makes it a right press.
var finger = null;

function pointerTo(x, y, buttons) {
  program._webTouchPointer(x, y, buttons);
}

function touchOf(list, id) {
  for (var i = 0; i < list.length; i++) {
    if (list[i].identifier === id) return list[i];
  }
  return null;
}

function held() {
  if (!finger || finger.dragging) return;
  finger.timer = 0;
  finger.buttons = RIGHT;
  pointerTo(finger.x, finger.y, RIGHT);
}

function onStart(e) {
  e.preventDefault();
  if (finger) return;  // a second finger is not followed
  var t = e.changedTouches[0];
  finger = { id: t.identifier, startX: t.clientX, startY: t.clientY, x: t.clientX, y: t.clientY,
             buttons: 0, dragging: false, timer: setTimeout(held, HOLD_MS) };
  pointerTo(finger.x, finger.y, 0);
}

function onMove(e) {
  e.preventDefault();
  var t = finger && touchOf(e.changedTouches, finger.id);
  if (!t) return;
  finger.x = t.clientX;
  finger.y = t.clientY;
  if (!finger.dragging && finger.buttons === 0 &&
      Math.hypot(finger.x - finger.startX, finger.y - finger.startY) > DRAG_PX) {
    finger.dragging = true;
    clearTimeout(finger.timer);
    finger.timer = 0;
  }
  pointerTo(finger.x, finger.y, finger.buttons);
}

function onEnd(e) {
  e.preventDefault();
  var t = finger && touchOf(e.changedTouches, finger.id);
  if (!t) return;
  var f = finger;
  finger = null;
  clearTimeout(f.timer);
  f.x = t.clientX;
  f.y = t.clientY;
  program._webTouchEnded();  // the page may start its sound now
  if (f.buttons === 0 && !f.dragging && e.type === 'touchend') {
    // A tap: press and release at once; the host shows the press long enough to be seen.
    pointerTo(f.x, f.y, LEFT);
  }
  pointerTo(f.x, f.y, 0);
}

// `canvas`: the picture.
export function installTouchInput(canvas) {
  var active = { passive: false };  // so that the page's own handling can be prevented
  canvas.addEventListener('touchstart', onStart, active);
  canvas.addEventListener('touchmove', onMove, active);
  canvas.addEventListener('touchend', onEnd, active);
  canvas.addEventListener('touchcancel', onEnd, active);
}
