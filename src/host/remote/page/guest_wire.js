// The messages between the guest page and the host of a shared game (the host's protocol.h says
// them in full): each is a binary WebSocket message of its kind (one byte), its length (four
// bytes, little-endian) and that many bytes. This reads the host's and writes the guest's, and
// puts the picture together from the whole pictures and changed rows it is sent.

var KIND = {
  Welcome: 1,
  Picture: 2,
  Rows: 3,
  Screen: 4,
  Speaker: 5,
  Pong: 6,
  Ended: 7,
  Key: 32,
  BrowserKey: 33,
  Mouse: 34,
  Ping: 35,
};
var HEADER = 5;

function message(kind, payload) {
  var out = new Uint8Array(HEADER + payload.length);
  out[0] = kind;
  new DataView(out.buffer).setUint32(1, payload.length, true);
  out.set(payload, HEADER);
  return out;
}

var encoder = new TextEncoder();
function shortText(s) {
  var bytes = encoder.encode(s).slice(0, 32);
  var out = new Uint8Array(1 + bytes.length);
  out[0] = bytes.length;
  out.set(bytes, 1);
  return out;
}

function browserKey(e) {
  var modifiers =
      (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
  var key = shortText(e.key || '');
  var code = shortText(e.code || '');
  var payload = new Uint8Array(1 + key.length + code.length);
  payload[0] = modifiers;
  payload.set(key, 1);
  payload.set(code, 1 + key.length);
  return message(KIND.BrowserKey, payload);
}

function mouse(x, y, buttons) {
  var payload = new Uint8Array(5);
  var view = new DataView(payload.buffer);
  view.setInt16(0, x, true);
  view.setInt16(2, y, true);
  payload[4] = buttons;
  return message(KIND.Mouse, payload);
}

function ping(stamp) {
  var payload = new Uint8Array(8);
  new DataView(payload.buffer).setBigUint64(0, BigInt(Math.round(stamp * 1000)), true);
  return message(KIND.Ping, payload);
}

// One message from the host: { kind, view (its payload as a DataView), bytes (the same, as
// bytes) }, or null when its header does not match it.
function split(buffer) {
  if (buffer.byteLength < HEADER) return null;
  var head = new DataView(buffer, 0, HEADER);
  var length = head.getUint32(1, true);
  if (length !== buffer.byteLength - HEADER) return null;
  return {
    kind: head.getUint8(0),
    view: new DataView(buffer, HEADER, length),
    bytes: new Uint8Array(buffer, HEADER, length)
  };
}

function readText(bytes, at) {
  var n = bytes[at];
  return {text: new TextDecoder().decode(bytes.subarray(at + 1, at + 1 + n)), end: at + 1 + n};
}

// zlib's stream, unpacked by the browser itself.
function inflate(bytes) {
  var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
  return new Response(stream).arrayBuffer().then(function(b) { return new Uint8Array(b); });
}

function machineTime(view, at) { return Number(view.getBigUint64(at, true)); }

// The picture as the host's messages make it: width, height, palette indices, palette, the
// mouse driver's screen, the screen's name. Messages are applied in the order they came, each
// after the one before has been unpacked.
function Picture() {
  this.width = 0;
  this.height = 0;
  this.pixels = null;
  this.palette = [];
  this.mouseWidth = 640;
  this.mouseHeight = 200;
  this.screen = '';
  this.time = 0;
}

Picture.prototype.applyWhole = function(m) {
  var v = m.view;
  var self = this;
  var time = machineTime(v, 0);
  var width = v.getUint16(8, true), height = v.getUint16(10, true);
  var mouseWidth = v.getUint16(12, true), mouseHeight = v.getUint16(14, true);
  var colours = v.getUint16(16, true);
  var palette = [];
  var at = 18;
  for (var i = 0; i < colours; i++, at += 3) {
    palette.push([m.bytes[at], m.bytes[at + 1], m.bytes[at + 2]]);
  }
  var name = readText(m.bytes, at);
  return inflate(m.bytes.subarray(name.end)).then(function(pixels) {
    if (pixels.length !== width * height) throw new Error('picture of the wrong size');
    self.width = width;
    self.height = height;
    self.mouseWidth = mouseWidth;
    self.mouseHeight = mouseHeight;
    self.palette = palette;
    self.pixels = pixels;
    self.screen = name.text;
    self.time = time;
  });
};

Picture.prototype.applyRows = function(m) {
  var v = m.view;
  var self = this;
  var time = machineTime(v, 0);
  var count = v.getUint16(8, true);
  var bands = [];
  var at = 10;
  for (var i = 0; i < count; i++, at += 4) {
    bands.push({first: v.getUint16(at, true), count: v.getUint16(at + 2, true)});
  }
  return inflate(m.bytes.subarray(at)).then(function(rows) {
    // Each pixel comes as its XOR with the pixel before.
    var from = 0;
    bands.forEach(function(b) {
      var size = b.count * self.width;
      var at = b.first * self.width;
      for (var i = 0; i < size; i++) self.pixels[at + i] ^= rows[from + i];
      from += size;
    });
    self.time = time;
  });
};

// The picture as RGBA bytes for an ImageData.
Picture.prototype.rgba = function() {
  var out = new Uint8ClampedArray(this.width * this.height * 4);
  var palette = this.palette;
  for (var i = 0, o = 0; i < this.pixels.length; i++, o += 4) {
    var c = palette[this.pixels[i]];
    out[o] = c[0];
    out[o + 1] = c[1];
    out[o + 2] = c[2];
    out[o + 3] = 255;
  }
  return out;
};

// The speaker's changes of a Speaker message: [{ time (ns), sounding, divisor }].
function speakerChanges(m) {
  var v = m.view;
  var count = v.getUint16(0, true);
  var changes = [];
  for (var i = 0, at = 2; i < count; i++, at += 11) {
    changes.push({
      time: machineTime(v, at),
      sounding: v.getUint8(at + 8) !== 0,
      divisor: v.getUint16(at + 9, true)
    });
  }
  return changes;
}

export const wire = {
  KIND: KIND,
  split: split,
  browserKey: browserKey,
  mouse: mouse,
  ping: ping,
  Picture: Picture,
  speakerChanges: speakerChanges,
  machineTime: machineTime,
  readText: readText,
};
