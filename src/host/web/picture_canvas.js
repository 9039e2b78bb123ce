// The picture on the page's canvas, for the game's page and the guest page of a shared game.
import { arrangeKeys, keysShown } from './onscreen_keys.js';
// The emulated picture (640 x 350, 640 x 200 or 640 x 400) is shown at the 4:3 of a PC monitor
// of the time and stays crisp at any size: the canvas holds the picture enlarged by whole
// factors with nearest neighbours, to the largest size that fits the canvas's place in device
// pixels, and the browser smooths only the last step from there to that place (CSS scaling).
// The rows that changed are put on the canvas directly (putImageData), enlarged here when the
// factors are above one: drawing them from a second canvas would have the browser copy all of
// that canvas, the picture's rows that stay as they were too, at each change. The canvas is
// opaque. It is not desynchronized from the page's paint cycle, though that would spare the main
// thread the wait for the compositor at each change: on a GPU it may tear or flicker, and the
// picture is the game.
var canvas = null;
var picture = null;       // the emulated picture at one pixel per pixel (an ImageData)
var place = { width: 640, height: 480 };  // the canvas's place in device pixels
var enlarged = null;      // room for rows of the picture enlarged (an ImageData)

export function screenCanvas() {
  if (!canvas) {
    canvas = document.getElementById('screen');
    // The canvas's context is made here, before anything else could ask for one without this.
    if (canvas) canvas.getContext('2d', { alpha: false });
  }
  return canvas;
}

// Gives the canvas the largest 4:3 place that fits beside the title and the hint line (or what
// `widthWithoutKeys`, when given, says fits), or, while the on-screen keys are shown, beside or
// below them (onscreen_keys.js arranges those), and draws the picture again.
export function layout(widthWithoutKeys) {
  var c = screenCanvas();
  if (!c) return;
  var width = keysShown() ? arrangeKeys() :
    typeof widthWithoutKeys === 'function' ? widthWithoutKeys(c) : widthBesideTitle(c);
  width = Math.floor(Math.max(160, width));
  var height = Math.floor(width * 3 / 4);
  c.style.width = width + 'px';
  c.style.height = height + 'px';
  var ratio = window.devicePixelRatio || 1;
  place = { width: Math.round(width * ratio), height: Math.round(height * ratio) };
  draw();
}

// The widest 4:3 picture that fits the window with the title and the hint line above and below.
function widthBesideTitle(c) {
  var area = c.parentElement.getBoundingClientRect();
  var reserved = 0;
  for (var el = c.parentElement.firstElementChild; el; el = el.nextElementSibling) {
    if (el !== c && !el.hidden) reserved += el.getBoundingClientRect().height;
  }
  return Math.min(area.width - 16, (window.innerHeight - reserved - 24) * 4 / 3);
}

// Draws the picture enlarged on the canvas: all of it, or only its rows `top` to
// `top + rows - 1` when the canvas already shows the rest.
function draw(top, rows) {
  var c = screenCanvas();
  if (!c || !picture) return;
  var xFactor = Math.max(1, Math.floor(place.width / picture.width));
  var yFactor = Math.max(1, Math.floor(place.height / picture.height));
  var width = picture.width * xFactor;
  var height = picture.height * yFactor;
  if (rows === undefined || c.width !== width || c.height !== height) {
    top = 0;
    rows = picture.height;
  }
  if (c.width !== width) c.width = width;
  if (c.height !== height) c.height = height;
  var ctx = c.getContext('2d');
  if (xFactor === 1 && yFactor === 1) {
    ctx.putImageData(picture, 0, 0, 0, top, width, rows);
    return;
  }
  ctx.putImageData(enlarge(top, rows, xFactor, yFactor), 0, top * yFactor);
}

// Rows `top` to `top + rows - 1` of the picture, each pixel made `xFactor` x `yFactor` pixels.
function enlarge(top, rows, xFactor, yFactor) {
  var width = picture.width * xFactor;
  var height = rows * yFactor;
  if (!enlarged || enlarged.width !== width || enlarged.height !== height) {
    enlarged = new ImageData(width, height);
  }
  var from = new Uint32Array(picture.data.buffer);
  var to = new Uint32Array(enlarged.data.buffer);
  var at = 0;
  for (var y = top; y < top + rows; y++) {
    var rowStart = at;
    for (var i = y * picture.width, end = i + picture.width; i < end; i++) {
      var pixel = from[i];
      for (var copy = 0; copy < xFactor; copy++) to[at++] = pixel;
    }
    for (var line = 1; line < yFactor; line++, at += width) {
      to.copyWithin(at, rowStart, rowStart + width);
    }
  }
  return enlarged;
}

// Shows rows `top` to `top + rows - 1` of a frame of `width` x `height` RGBA `bytes` (a
// Uint8ClampedArray); only those rows are copied and drawn, the others are as last shown. (A
// frame of a new size comes whole; without `top` and `rows`, so does the frame.)
export function present(bytes, width, height, top, rows) {
  var resized = !picture || picture.width !== width || picture.height !== height;
  if (resized) picture = new ImageData(width, height);
  if (resized || top === undefined) {
    top = 0;
    rows = height;
  }
  var first = top * width * 4, end = (top + rows) * width * 4;
  picture.data.set(bytes.subarray(first, end), first);
  draw(top, rows);
}

// The canvas's place on the page, for turning pointer positions into picture pixels.
export function canvasRect() {
  var c = screenCanvas();
  return c ? c.getBoundingClientRect() : { left: 0, top: 0, width: 1, height: 1 };
}

export function setPointerHidden(hidden) {
  var c = screenCanvas();
  if (c) c.style.cursor = hidden ? 'none' : 'default';
}

// The last picture shown, at one pixel per emulated pixel (a copy).
export function shownPicture() {
  if (!picture) return null;
  return new ImageData(new Uint8ClampedArray(picture.data), picture.width, picture.height);
}

