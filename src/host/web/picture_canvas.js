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
// Where the browser can hand a canvas to a worker (an OffscreenCanvas), the drawing is done
// there: a changed canvas of the page would hold the page's main thread in the compositor's
// commit at each change, while the worker's canvas goes to the compositor on its own. The main
// thread keeps the picture at one pixel per pixel and sends the worker the rows that changed.
// Elsewhere the canvas is drawn here, by the same code.
var canvas = null;
var painter = null;       // draws on the canvas from here (a PicturePainter), without a worker
var worker = null;        // draws on the canvas, where the browser has workers draw it
var bands = [];           // the rows to send the worker at the end of this task (see draw)
var reads = [];           // what waits for the worker's answer to canvasPixels()
var picture = null;       // the emulated picture at one pixel per pixel (an ImageData)
var place = { width: 640, height: 480 };  // the canvas's place in device pixels
var shownSize = { width: 0, height: 0 };  // the canvas's size as last drawn

export function screenCanvas() {
  if (!canvas) {
    canvas = document.getElementById('screen');
    // The canvas's context is made here, or the canvas handed to the worker, before anything
    // else could ask for a context without the painter's options.
    if (canvas) startDrawing(canvas);
  }
  return canvas;
}

// Puts rows of the picture on a canvas (the page's, or the OffscreenCanvas the worker was handed),
// enlarged by whole factors with nearest neighbours. It runs in the worker as well (its source
// is the worker's), so it uses nothing of the module around it.
class PicturePainter {
  constructor(canvas) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false });
    this.enlarged = null;  // room for rows of the picture enlarged (an ImageData)
  }

  // Sizes the canvas for a picture `image.width` x `height` pixels enlarged `xFactor` x
  // `yFactor` times and puts the picture's rows `top` to `top + rows - 1` on it, which `image`
  // (an ImageData) holds from its row `from` on.
  put(image, from, top, rows, height, xFactor, yFactor) {
    var c = this.canvas;
    var width = image.width * xFactor;
    if (c.width !== width) c.width = width;
    if (c.height !== height * yFactor) c.height = height * yFactor;
    if (xFactor === 1 && yFactor === 1) {
      this.context.putImageData(image, 0, top - from, 0, from, width, rows);
      return;
    }
    this.context.putImageData(this.enlarge(image, from, rows, xFactor, yFactor), 0, top * yFactor);
  }

  // Rows `from` to `from + rows - 1` of `image`, each pixel made `xFactor` x `yFactor` pixels.
  enlarge(image, from, rows, xFactor, yFactor) {
    var width = image.width * xFactor;
    var height = rows * yFactor;
    if (!this.enlarged || this.enlarged.width !== width || this.enlarged.height !== height) {
      this.enlarged = new ImageData(width, height);
    }
    var fromPixels = new Uint32Array(image.data.buffer, image.data.byteOffset, image.data.length / 4);
    var to = new Uint32Array(this.enlarged.data.buffer);
    var at = 0;
    for (var y = from; y < from + rows; y++) {
      var rowStart = at;
      for (var i = y * image.width, end = i + image.width; i < end; i++) {
        var pixel = fromPixels[i];
        for (var copy = 0; copy < xFactor; copy++) to[at++] = pixel;
      }
      for (var line = 1; line < yFactor; line++, at += width) {
        to.copyWithin(at, rowStart, rowStart + width);
      }
    }
    return this.enlarged;
  }

  // All that the canvas shows (an ImageData of its size).
  pixels() {
    return this.context.getImageData(0, 0, this.canvas.width, this.canvas.height);
  }
}

// The worker's script: a message with `canvas` hands it the canvas, one with `bands` has it put
// bands of rows of the picture on the canvas (each the bytes of its rows, `pixels`, with the
// arguments of PicturePainter.put), one with `read` asks it for all that the canvas shows. It is
// made from source text, so that the page needs no file of its own for it.
function workerSource() {
  return PicturePainter.toString() + '\n' +
    'var painter = null;\n' +
    'onmessage = function (e) {\n' +
    '  var m = e.data;\n' +
    '  if (m.canvas) painter = new PicturePainter(m.canvas);\n' +
    '  else if (m.read) postMessage(painter.pixels());\n' +
    '  else m.bands.forEach(function (b) {\n' +
    '    painter.put(new ImageData(new Uint8ClampedArray(b.pixels), b.width), 0, b.top, b.rows,\n' +
    '                b.height, b.xFactor, b.yFactor);\n' +
    '  });\n' +
    '};\n';
}

// Hands the canvas to a worker where the browser can have one draw it with a 2D context, or
// makes its context here.
function startDrawing(c) {
  if (typeof c.transferControlToOffscreen === 'function' && typeof Worker === 'function' &&
      typeof OffscreenCanvas === 'function') {
    var made = null;
    try {
      if (!new OffscreenCanvas(1, 1).getContext('2d')) throw new Error('no 2D context');
      made = new Worker(URL.createObjectURL(new Blob([workerSource()], { type: 'text/javascript' })));
      var offscreen = c.transferControlToOffscreen();
      made.postMessage({ canvas: offscreen }, [offscreen]);
      made.onmessage = function (e) { reads.shift()(e.data); };
      made.onerror = function (e) { console.error('The picture\'s worker failed: ' + e.message); };
      worker = made;
      return;
    } catch (e) {
      if (made) made.terminate();
    }
  }
  painter = new PicturePainter(c);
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
// `top + rows - 1` when the canvas already shows the rest. The worker gets a copy of those rows
// (with the others that change in the same task, see sendBands).
function draw(top, rows) {
  if (!screenCanvas() || !picture) return;
  var xFactor = Math.max(1, Math.floor(place.width / picture.width));
  var yFactor = Math.max(1, Math.floor(place.height / picture.height));
  var width = picture.width * xFactor;
  var height = picture.height * yFactor;
  if (rows === undefined || shownSize.width !== width || shownSize.height !== height) {
    top = 0;
    rows = picture.height;
  }
  shownSize = { width: width, height: height };
  if (painter) {
    painter.put(picture, top, top, rows, picture.height, xFactor, yFactor);
    return;
  }
  var first = top * picture.width * 4;
  var pixels = picture.data.slice(first, first + rows * picture.width * 4).buffer;
  if (bands.length === 0) queueMicrotask(sendBands);
  bands.push({ pixels: pixels, width: picture.width, height: picture.height, top: top, rows: rows,
               xFactor: xFactor, yFactor: yFactor });
}

// Sends the worker the bands of rows drawn since it was last sent some, in one message, so that
// it puts them all on its canvas before the browser shows the canvas again: the rows that
// changed in one frame of the game, in one frame of the display.
function sendBands() {
  if (bands.length === 0) return;
  worker.postMessage({ bands: bands }, bands.map(function (band) { return band.pixels; }));
  bands = [];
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

// All that the canvas shows, the picture as enlarged on it (a promise of an ImageData of the
// canvas's size), once what was drawn before has been put on it.
export function canvasPixels() {
  if (!screenCanvas()) return Promise.resolve(null);
  if (painter) return Promise.resolve(painter.pixels());
  sendBands();
  return new Promise(function (resolve) {
    reads.push(resolve);
    worker.postMessage({ read: true });
  });
}

// Where the canvas is drawn: 'worker', or 'page' (the page's main thread).
export function drawingThread() {
  screenCanvas();
  return worker ? 'worker' : 'page';
}
