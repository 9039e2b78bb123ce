// The page side of the web host: the screen on the canvas, the yields of the machine's waits, the
// speaker through Web Audio, maze files dropped on the page, and the page's debug hooks. The C++
// side reaches these through small EM_JS functions (src/host/web/*.cpp); this file is linked in
// ahead of the program, so it shares the program's scope (HEAPU8, FS, the exported functions).

var dodevozPage = (function () {
  'use strict';

  // ---- Yields --------------------------------------------------------------------------------
  // Every wait of the machine gives the browser its turn until a deadline. A timer set from
  // inside a timer callback is held back to at least 4 ms once such callbacks nest five deep, and
  // every wake-up of the program is such a callback; so the timer is set from a message task
  // instead, where it keeps its millisecond precision.
  var channel = new MessageChannel();
  var messageTasks = [];
  channel.port1.onmessage = function () {
    var task = messageTasks.shift();
    if (task) task();
  };
  function inMessageTask(task) {
    messageTasks.push(task);
    channel.port2.postMessage(0);
  }

  // Resolves at `deadline` (performance.now() milliseconds), and never before the next task.
  // A precise wake-up sleeps on a timer to a little before the deadline and covers the rest with
  // message tasks. Any other sleeps on a timer alone, which browsers fire up to a millisecond or
  // so late, and for 4 ms at least: the game's idle steps (an empty keyboard poll lets a
  // millisecond pass, a tick or mouse read a tenth) would otherwise keep the page busy, for
  // nothing a player could notice.
  function yieldUntil(deadline, precise, resolve) {
    inMessageTask(function step() {
      var left = deadline - performance.now();
      if (!precise) setTimeout(resolve, Math.max(4, Math.ceil(left)));
      else if (left <= 0) resolve();
      else if (left > 1) setTimeout(function () { inMessageTask(step); }, Math.floor(left - 0.5));
      else inMessageTask(step);
    });
  }

  // ---- The screen ----------------------------------------------------------------------------
  // The emulated picture (640 x 350, 640 x 200 or 640 x 400) is shown at the 4:3 of a PC monitor
  // of the time and stays crisp at any size: the canvas holds the picture enlarged by whole
  // factors with nearest neighbours, to the largest size that fits the canvas's place in device
  // pixels, and the browser smooths only the last step from there to that place (CSS scaling).
  var canvas = null;
  var picture = null;       // the emulated picture at one pixel per pixel
  var place = { width: 640, height: 480 };  // the canvas's place in device pixels

  function screenCanvas() {
    if (!canvas) canvas = document.getElementById('screen');
    return canvas;
  }

  // Gives the canvas the largest 4:3 place that fits beside the title and the hint line, or, while
  // the on-screen keys are shown, beside or below them (onscreen_keys.js arranges those), and
  // draws the picture again.
  function layout() {
    var c = screenCanvas();
    if (!c) return;
    var width = dodevozKeys.shown() ? dodevozKeys.arrange() : widthBesideTitle(c);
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

  function draw() {
    var c = screenCanvas();
    if (!c || !picture) return;
    var width = picture.width * Math.max(1, Math.floor(place.width / picture.width));
    var height = picture.height * Math.max(1, Math.floor(place.height / picture.height));
    if (c.width !== width) c.width = width;
    if (c.height !== height) c.height = height;
    var ctx = c.getContext('2d');
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(picture, 0, 0, width, height);
  }

  // A frame has begun: the program renders and draws its picture at the browser's next display
  // refresh (webDrawFrame calls present), once however many frames began before it.
  var drawRequested = false;
  function requestDraw() {
    if (drawRequested) return;
    drawRequested = true;
    requestAnimationFrame(function () {
      drawRequested = false;
      Module['_webDrawFrame']();
    });
  }

  // Shows a frame of RGBA bytes at `pointer` in the program's memory.
  function present(pointer, width, height) {
    if (!picture) picture = document.createElement('canvas');
    if (picture.width !== width) picture.width = width;
    if (picture.height !== height) picture.height = height;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
    picture.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
    draw();
  }

  // The canvas's place on the page, for turning pointer positions into picture pixels.
  function canvasRect() {
    var c = screenCanvas();
    return c ? c.getBoundingClientRect() : { left: 0, top: 0, width: 1, height: 1 };
  }

  function setPointerHidden(hidden) {
    var c = screenCanvas();
    if (c) c.style.cursor = hidden ? 'none' : 'default';
  }

  // ---- The hint line -------------------------------------------------------------------------
  var hintText = '';
  var touchHintText = null;  // what the hint says to a player on a touch screen, when it differs
  var hintTimer = 0;
  function setHint(text, touchText) {
    hintText = text;
    touchHintText = touchText || null;
    showHint();
  }
  function currentHint() {
    return touchHintText !== null && dodevozKeys.shown() ? touchHintText : hintText;
  }
  function showHint() {
    var hint = document.getElementById('hint');
    if (hint && !hintTimer) hint.textContent = currentHint();
  }
  // The keys came or went: the hint for a keyboard or for touch, unless the line shows a message.
  function refreshHint() {
    var hint = document.getElementById('hint');
    if (hint && (hint.textContent === hintText || hint.textContent === touchHintText)) showHint();
  }
  // A message for a few seconds, then the hint again.
  function flashHint(text) {
    var hint = document.getElementById('hint');
    if (!hint) return;
    clearTimeout(hintTimer);
    hint.textContent = text;
    hintTimer = setTimeout(function () {
      hintTimer = 0;
      hint.textContent = currentHint();
    }, 6000);
  }

  // ---- The speaker ---------------------------------------------------------------------------
  // The program renders the speaker's square wave itself (band-limited, from its time-stamped
  // changes) and hands the samples over as it goes, every few milliseconds. Here they wait in a queue
  // that the audio output drains: an AudioWorklet where the page may have one (a secure context
  // such as localhost), a ScriptProcessor elsewhere. The queue keeps about two frames in hand;
  // it starts playing once that much has arrived, falls silent and fills again when it runs dry
  // (the game was busy and made no sound), and drops what is too old when it has grown too long.
  class SampleQueue {
    constructor(sampleRate) {
      this.chunks = [];
      this.offset = 0;       // samples of chunks[0] already played
      this.queued = 0;       // samples waiting
      this.prebuffer = Math.round(sampleRate * 0.03);
      this.longest = Math.round(sampleRate * 0.12);
      this.playing = false;
      this.underruns = 0;
    }
    push(chunk) {
      this.chunks.push(chunk);
      this.queued += chunk.length;
      while (this.queued > this.longest && this.chunks.length > 1) {
        var dropped = this.chunks.shift();
        this.queued -= dropped.length - this.offset;
        this.offset = 0;
      }
    }
    pull(out) {
      if (!this.playing && this.queued >= this.prebuffer) this.playing = true;
      var i = 0;
      while (this.playing && i < out.length && this.chunks.length > 0) {
        var chunk = this.chunks[0];
        var n = Math.min(out.length - i, chunk.length - this.offset);
        out.set(chunk.subarray(this.offset, this.offset + n), i);
        i += n;
        this.offset += n;
        this.queued -= n;
        if (this.offset === chunk.length) {
          this.chunks.shift();
          this.offset = 0;
        }
      }
      if (i < out.length) {
        if (this.playing) this.underruns++;
        this.playing = false;
        out.fill(0, i);
      }
    }
  }

  // What the program handed over: `pushed` samples, `sounding` of them louder than a twentieth
  // of full scale, the `loudest` (of full scale 1); `underruns`: how often the output ran dry
  // while playing.
  var audio = { context: null, queue: null, node: null, port: null, pending: [], mode: 'off',
                pushed: 0, sounding: 0, loudest: 0, underruns: 0 };

  function workletSource() {
    return SampleQueue.toString() + '\n' +
      'class DodevozSpeaker extends AudioWorkletProcessor {\n' +
      '  constructor() {\n' +
      '    super();\n' +
      '    this.queue = new SampleQueue(sampleRate);\n' +
      '    this.port.onmessage = (e) => this.queue.push(e.data);\n' +
      '  }\n' +
      '  process(inputs, outputs) {\n' +
      '    this.queue.pull(outputs[0][0]);\n' +
      '    if (this.queue.underruns !== this.told) {\n' +
      '      this.told = this.queue.underruns;\n' +
      '      this.port.postMessage(this.told);\n' +
      '    }\n' +
      '    return true;\n' +
      '  }\n' +
      '}\n' +
      'registerProcessor("dodevoz-speaker", DodevozSpeaker);\n';
  }

  function useScriptProcessor() {
    var ctx = audio.context;
    audio.queue = new SampleQueue(ctx.sampleRate);
    var node = ctx.createScriptProcessor(1024, 0, 1);
    node.onaudioprocess = function (e) {
      audio.queue.pull(e.outputBuffer.getChannelData(0));
      audio.underruns = audio.queue.underruns;
    };
    node.connect(ctx.destination);
    audio.node = node;
    audio.mode = 'script-processor';
    audio.pending.forEach(function (chunk) { audio.queue.push(chunk); });
    audio.pending = [];
  }

  // Starts the sound output; browsers allow it only from a key press or a click. Returns the
  // sample rate, or 0 when the page can have no sound.
  function startAudio() {
    if (audio.context) {
      if (audio.context.state === 'suspended') audio.context.resume();
      return audio.context.sampleRate;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      audio.context = new Context({ latencyHint: 'interactive' });
    } catch (e) {
      return 0;
    }
    var ctx = audio.context;
    if (ctx.audioWorklet && typeof AudioWorkletNode === 'function') {
      audio.mode = 'starting';
      var url = URL.createObjectURL(new Blob([workletSource()], { type: 'application/javascript' }));
      ctx.audioWorklet.addModule(url).then(function () {
        var node = new AudioWorkletNode(ctx, 'dodevoz-speaker', { numberOfInputs: 0,
                                                                   outputChannelCount: [1] });
        node.connect(ctx.destination);
        audio.node = node;
        audio.port = node.port;
        audio.port.onmessage = function (e) { audio.underruns = e.data; };
        audio.mode = 'worklet';
        audio.pending.forEach(function (chunk) { audio.port.postMessage(chunk, [chunk.buffer]); });
        audio.pending = [];
      }, useScriptProcessor);
    } else {
      useScriptProcessor();
    }
    if (ctx.state === 'suspended') ctx.resume();
    return ctx.sampleRate;
  }

  // Hands over `count` 16-bit samples at `pointer` in the program's memory.
  function pushSamples(pointer, count) {
    if (!audio.context) return;
    var samples = new Int16Array(HEAPU8.buffer, pointer, count);
    var chunk = new Float32Array(count);
    var loudest = audio.loudest, sounding = 0;
    for (var i = 0; i < count; i++) {
      var v = samples[i] / 32768;
      chunk[i] = v;
      if (v > 0.05 || v < -0.05) sounding++;
      if (v > loudest) loudest = v;
    }
    audio.loudest = loudest;
    audio.sounding += sounding;
    audio.pushed += count;
    if (audio.port) audio.port.postMessage(chunk, [chunk.buffer]);
    else if (audio.queue) audio.queue.push(chunk);
    else if (audio.pending.length < 64) audio.pending.push(chunk);
  }

  // ---- Maze files dropped on the page --------------------------------------------------------
  // A dropped file joins the shipped mazes in the page's /mazes folder, where the load command
  // finds it by name. The load prompt takes at most five characters, so a longer name is cut to
  // the first five letters and digits of its base name.
  function mazeName(fileName) {
    var base = fileName.replace(/^.*[\\/]/, '');
    if (/^[A-Za-z0-9_-]{1,5}$/.test(base)) return base;
    var stem = base.replace(/\..*$/, '').replace(/[^A-Za-z0-9]/g, '').slice(0, 5);
    return stem.length > 0 ? stem.toLowerCase() : 'drop';
  }

  function installDrop() {
    document.addEventListener('dragover', function (e) {
      e.preventDefault();
      if (e.dataTransfer) e.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', function (e) {
      e.preventDefault();
      var files = e.dataTransfer ? e.dataTransfer.files : [];
      Array.prototype.forEach.call(files, function (file) {
        file.arrayBuffer().then(function (data) {
          var name = mazeName(file.name);
          FS.writeFile('/mazes/' + name, new Uint8Array(data));
          flashHint('Maze "' + name + '" added: F7 on the game screen loads it.');
        });
      });
    });
  }

  // ---- Start ---------------------------------------------------------------------------------
  function install() {
    screenCanvas().addEventListener('contextmenu', function (e) { e.preventDefault(); });
    window.addEventListener('resize', layout);
    installDrop();
    dodevozTouch.install(screenCanvas());
    dodevozKeys.install(document.querySelector('main'));
    layout();
  }

  // The last picture shown, at one pixel per emulated pixel.
  function shownPicture() {
    return picture ? picture.getContext('2d').getImageData(0, 0, picture.width, picture.height) : null;
  }

  return {
    yieldUntil: yieldUntil,
    shownPicture: shownPicture,
    requestDraw: requestDraw,
    present: present,
    canvasRect: canvasRect,
    setPointerHidden: setPointerHidden,
    setHint: setHint,
    refreshHint: refreshHint,
    layout: layout,
    startAudio: startAudio,
    pushSamples: pushSamples,
    audio: audio,
    mazeName: mazeName,
    install: install,
  };
})();

// Debug hooks for tests and the curious: the machine and game state as the headless host's
// state file has it, the picture last shown (an ImageData), and the web host's own measurements.
window.dodevozState = function () { return JSON.parse(UTF8ToString(Module['_webStateJson']())); };
window.dodevozPicture = function () { return dodevozPage.shownPicture(); };
window.dodevozStats = function () {
  var stats = JSON.parse(UTF8ToString(Module['_webStatsJson']()));
  var audio = dodevozPage.audio;
  stats.audio = { mode: audio.mode, sampleRate: audio.context ? audio.context.sampleRate : 0,
                  pushed: audio.pushed, sounding: audio.sounding, loudest: audio.loudest,
                  underruns: audio.underruns };
  return stats;
};
