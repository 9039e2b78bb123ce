// The picture on the page's canvas, for the game's page and the guest page of a shared game.
import { arrangeKeys, keysShown } from './onscreen_keys.js';
// The emulated picture (640 x 350, 640 x 200 or 640 x 400) is shown at the 4:3 of a PC monitor
// of the time and stays crisp at any size: the canvas holds the picture enlarged by whole
// factors with nearest neighbours, to the largest size that fits the canvas's place in device
// pixels, and the browser smooths only the last step from there to that place (CSS scaling).
var canvas = null;
var picture = null;       // the emulated picture at one pixel per pixel
var place = { width: 640, height: 480 };  // the canvas's place in device pixels

export function screenCanvas() {
  if (!canvas) canvas = document.getElementById('screen');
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
  var whole = rows === undefined;
  if (c.width !== width) { c.width = width; whole = true; }
  if (c.height !== height) { c.height = height; whole = true; }
  var ctx = c.getContext('2d');
  ctx.imageSmoothingEnabled = false;
  if (whole) ctx.drawImage(picture, 0, 0, width, height);
  else ctx.drawImage(picture, 0, top, picture.width, rows, 0, top * yFactor, width, rows * yFactor);
}

// Shows rows `top` to `top + rows - 1` of a frame of `width` x `height` RGBA `bytes` (a
// Uint8ClampedArray); only those rows are copied and drawn, the others are as last shown. (A
// frame of a new size comes whole; without `top` and `rows`, so does the frame.)
export function present(bytes, width, height, top, rows) {
  if (!picture) picture = document.createElement('canvas');
  var resized = picture.width !== width || picture.height !== height;
  if (picture.width !== width) picture.width = width;
  if (picture.height !== height) picture.height = height;
  var whole = resized || top === undefined;
  var image = new ImageData(bytes, width, height);
  if (whole) picture.getContext('2d').putImageData(image, 0, 0);
  else picture.getContext('2d').putImageData(image, 0, 0, 0, top, width, rows);
  if (whole) draw();
  else draw(top, rows);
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

// The last picture shown, at one pixel per emulated pixel.
export function shownPicture() {
  if (!picture) return null;
  return picture.getContext('2d').getImageData(0, 0, picture.width, picture.height);
}

