// The guest page of a shared game. It runs no game: it shows the host's picture on a crisp 4:3
// canvas, plays the host's speaker through Web Audio at the host's pace, and sends the keys, the
// mouse and the finger to the host, which plays them into its own machine. Beside the picture it
// says how the guest stands: connected or not, watching or playing, and the round-trip time.
//
// The invitation's token is the part of the link after '#': it never goes to the host in a page
// request, only on the WebSocket that joins.

import {wire as W} from './guest_wire.js';
import {hintLine} from './hint_line.js';
import {installOnscreenKeys, keysShown, screenChanged} from './onscreen_keys.js';
import {canvasPixels, layout, present, screenCanvas, shownPicture} from './picture_canvas.js';
import {program} from './program.js';
import {installTouchInput} from './touch_input.js';

var RETRY_MS = 1000;       // a dropped connection is tried again after this
var PING_MS = 1000;        // the round-trip time is measured this often
var AUDIO_DELAY_S = 0.08;  // the host's speaker is heard this long after it changed
var PIT_HZ = 1193182;

var socket = null;
var picture = new W.Picture();
var role = '';  // 'playing' or 'watching', once welcomed
var linkState = 'connecting';
var ended = false;
var refusal = '';
var rtt = -1;                     // ms
var pending = Promise.resolve();  // messages are applied in order
var stats = {
  pictures: 0,
  rows: 0,
  speakerChanges: 0,
  tonesScheduled: 0,
  lastFrequency: 0,
  bytes: 0,
  joins: 0
};

// ---- The picture ---------------------------------------------------------------------------
// On the page's crisp 4:3 canvas, as the game's own page shows it, beside the state panel.
var drawRequested = false;
function requestDraw() {
  if (drawRequested) return;
  drawRequested = true;
  requestAnimationFrame(function() {
    drawRequested = false;
    if (picture.pixels) present(picture.rgba(), picture.width, picture.height);
  });
}

function pageLayout() { layout(widthBesideState); }

function widthBesideState() {
  var panel = document.getElementById('state');
  var title = document.querySelector('h1');
  var hint = document.getElementById('hint');
  var beside = panel.getBoundingClientRect().width + 24;
  var reserved = title.getBoundingClientRect().height + hint.getBoundingClientRect().height + 40;
  return Math.min(window.innerWidth - beside - 16, (window.innerHeight - reserved) * 4 / 3);
}

// ---- The state beside the picture ----------------------------------------------------------
function showState() {
  var link = document.getElementById('link');
  var playing = document.getElementById('role');
  var time = document.getElementById('rtt');
  if (ended) link.textContent = 'The game has ended';
  else if (refusal) link.textContent = 'Refused: ' + refusal;
  else
    link.textContent = linkState === 'connected' ? 'Connected' :
        linkState === 'lost'                     ? 'Connection lost; joining again\u2026' :
                                                   'Connecting\u2026';
  playing.textContent = role === 'playing' ? 'Playing' : role === 'watching' ? 'Watching' : '';
  time.textContent =
      rtt >= 0 && linkState === 'connected' ? 'Round trip ' + rtt.toFixed(1) + ' ms' : '';
}

function refreshHint() {
  if (role === 'playing') {
    hintLine.setHint(
        'Your keys and mouse play on the host\u2019s game.',
        'Your taps and keys play on the host\u2019s game.');
  } else if (role === 'watching') {
    hintLine.setHint('You are watching.');
  } else {
    hintLine.setHint('');
  }
}

// ---- The speaker ---------------------------------------------------------------------------
// One square wave, switched and tuned at the host's machine times: host time t is heard at
// t + offset + AUDIO_DELAY_S on the audio context's clock, where offset is the smallest gap
// seen between the host's time and the arrival of a message stamped with it.
var audio = null;
var offset = null;
var waitingChanges = [];  // changes that came before the sound could start

function startAudio() {
  if (audio) return;
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  var ctx = new Context();
  var oscillator = ctx.createOscillator();
  oscillator.type = 'square';
  var gain = ctx.createGain();
  gain.gain.value = 0;
  oscillator.connect(gain);
  gain.connect(ctx.destination);
  oscillator.start();
  audio = {ctx: ctx, oscillator: oscillator, gain: gain};
  if (ctx.state !== 'running') ctx.resume();
  waitingChanges = [];
}

function seenHostTime(ns) {
  if (!audio) return;
  var gap = audio.ctx.currentTime - ns / 1e9;
  if (offset === null || gap < offset) offset = gap;
}

function playSpeaker(changes) {
  stats.speakerChanges += changes.length;
  if (!audio) return;
  changes.forEach(function(c) {
    seenHostTime(c.time);
    var when = Math.max(audio.ctx.currentTime, c.time / 1e9 + offset + AUDIO_DELAY_S);
    var frequency = PIT_HZ / (c.divisor === 0 ? 65536 : c.divisor);
    if (c.sounding) {
      audio.oscillator.frequency.setValueAtTime(
          Math.min(frequency, audio.ctx.sampleRate / 2), when);
      stats.lastFrequency = frequency;
    }
    audio.gain.gain.setValueAtTime(c.sounding ? 0.12 : 0, when);
    stats.tonesScheduled++;
  });
}

// ---- The connection ------------------------------------------------------------------------
function token() { return location.hash.replace(/^#/, ''); }

function connect() {
  var url = (location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host +
      '/play?t=' + encodeURIComponent(token());
  socket = new WebSocket(url);
  socket.binaryType = 'arraybuffer';
  var joined = false;
  socket.onopen = function() {
    joined = true;
    linkState = 'connected';
    refusal = '';
    stats.joins++;
    showState();
  };
  socket.onmessage = function(e) {
    var data = e.data;
    pending = pending.then(function() { return receive(data); })
                  .catch(function() { socket.close(1002, 'a message the page cannot read'); });
  };
  socket.onclose = function(e) {
    socket = null;
    if (ended) return;
    if (e.code === 1008 || e.code === 1013) {
      refusal = e.reason || 'refused';
    } else if (!joined && stats.joins === 0) {
      refusal = 'the host did not take this link';  // a wrong or old invitation
    }
    linkState = 'lost';
    role = '';
    showState();
    if (!refusal || e.code === 1013) setTimeout(connect, RETRY_MS);
  };
}

function receive(data) {
  stats.bytes += data.byteLength;
  var m = W.split(data);
  if (!m) throw new Error('bad message');
  switch (m.kind) {
    case W.KIND.Welcome:
      role = m.view.getUint8(0) === 1 ? 'playing' : 'watching';
      seenHostTime(W.machineTime(m.view, 1));
      showState();
      refreshHint();
      return null;
    case W.KIND.Picture:
      return picture.applyWhole(m).then(function() {
        stats.pictures++;
        screenChanged(picture.screen);
        seenHostTime(picture.time);
        requestDraw();
      });
    case W.KIND.Rows:
      return picture.applyRows(m).then(function() {
        stats.rows++;
        seenHostTime(picture.time);
        requestDraw();
      });
    case W.KIND.Screen:
      picture.screen = W.readText(m.bytes, 0).text;
      screenChanged(picture.screen);
      return null;
    case W.KIND.Speaker:
      playSpeaker(W.speakerChanges(m));
      return null;
    case W.KIND.Pong:
      rtt = performance.now() - Number(m.view.getBigUint64(0, true)) / 1000;
      showState();
      return null;
    case W.KIND.Ended:
      ended = true;
      showState();
      hintLine.setHint('');
      return null;
    default:
      throw new Error('unknown message');
  }
}

function send(bytes) {
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(bytes);
}

// ---- Keys, mouse and finger ----------------------------------------------------------------
// The host maps a key press as its own page does; the page keeps F11, F12, the Meta key's
// combinations and Ctrl with anything but a letter, Enter or Backspace for the browser.
function browserKeeps(e) {
  if (e.code === 'F11' || e.code === 'F12' || e.metaKey) return true;
  if (e.ctrlKey && !e.altKey && !/^Key[A-Z]$/.test(e.code) && e.code !== 'Enter' &&
      e.code !== 'Backspace')
    return true;
  return false;
}

function onKey(e) {
  startAudio();
  if (browserKeeps(e)) return;
  e.preventDefault();
  if (role === 'playing') send(W.browserKey(e));
}

var buttons = 0;
// A point of the page as a point of the game's mouse screen.
function gamePoint(clientX, clientY) {
  var r = screenCanvas().getBoundingClientRect();
  var x = Math.floor((clientX - r.left) / r.width * picture.mouseWidth);
  var y = Math.floor((clientY - r.top) / r.height * picture.mouseHeight);
  return {
    x: Math.min(Math.max(x, 0), picture.mouseWidth - 1),
    y: Math.min(Math.max(y, 0), picture.mouseHeight - 1)
  };
}

function pointerTo(clientX, clientY, pressed) {
  if (role !== 'playing') return;
  var p = gamePoint(clientX, clientY);
  send(W.mouse(p.x, p.y, pressed));
}

function mouseButtons(e) { return (e.buttons & 1 ? 1 : 0) | (e.buttons & 2 ? 2 : 0); }

function installMouse() {
  var canvas = screenCanvas();
  canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  canvas.addEventListener('mousedown', function(e) {
    startAudio();
    e.preventDefault();
    buttons = mouseButtons(e);
    pointerTo(e.clientX, e.clientY, buttons);
  });
  window.addEventListener('mouseup', function(e) {
    if (buttons === 0) return;
    buttons = mouseButtons(e);
    pointerTo(e.clientX, e.clientY, buttons);
  });
  window.addEventListener('mousemove', function(e) {
    var r = screenCanvas().getBoundingClientRect();
    var over =
        e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom;
    if (over || buttons !== 0) pointerTo(e.clientX, e.clientY, buttons);
  });
}

// The shared touch module hands the finger to "the program", which for a guest is the host.
program._webTouchPointer = function(
    clientX, clientY, pressed) { pointerTo(clientX, clientY, pressed); };
program._webTouchEnded = startAudio;

function install() {
  window.addEventListener('keydown', onKey);
  installMouse();
  installTouchInput(screenCanvas());
  installOnscreenKeys(document.querySelector('main'), pageLayout);
  window.addEventListener('resize', pageLayout);
  pageLayout();
  showState();
  refreshHint();
  connect();
  setInterval(function() { send(W.ping(performance.now())); }, PING_MS);
}

// For tests and the curious: the state as the page has it, the picture last drawn (an
// ImageData at one pixel per pixel) and the canvas as it shows it enlarged (a promise of an
// ImageData), as the game's own page gives them.
window.dodevozPicture = shownPicture;
window.dodevozCanvasPixels = canvasPixels;
window.dodevozGuest = {
  state: function() {
    return {
      link: linkState,
      role: role,
      ended: ended,
      refusal: refusal,
      rtt: rtt,
      screen: picture.screen,
      audio: audio ? audio.ctx.state : 'none'
    };
  },
  stats: function() { return Object.assign({}, stats); },
  // Drops the connection as a network fault would; the page joins again by itself.
  dropConnection: function() {
    if (socket) socket.close();
  },
};

install();
