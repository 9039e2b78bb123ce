// The speaker through Web Audio. The program renders the speaker's square wave itself
// (band-limited, from its time-stamped changes) and hands the samples over as it goes, every few
// milliseconds. Here they wait in a queue that the audio output drains: an AudioWorklet where the
// page may have one (a secure context such as localhost), a ScriptProcessor elsewhere. The queue
// keeps about two frames in hand; it starts playing once that much has arrived, falls silent and
// fills again when it runs dry (the game was busy and made no sound), and drops what is too old
// when it has grown too long.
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
// `rests`: how often the output was suspended through a silence.
export const audio = { context: null, queue: null, node: null, port: null, pending: [], mode: 'off',
              pushed: 0, sounding: 0, loudest: 0, underruns: 0, resting: false, rests: 0 };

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
export function startAudio() {
  if (audio.context) {
    if (audio.context.state === 'suspended') audio.context.resume();
    if (audio.resting) suspendLater();  // the silence goes on after the key or the click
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

// Hands over `samples` (16-bit, an Int16Array over the program's memory).
export function pushSamples(samples) {
  if (!audio.context) return;
  var count = samples.length;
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

// ---- Rest ------------------------------------------------------------------------------------
// A running output plays silence when it has nothing else, and the browser's audio thread and
// audio service wake for it every few milliseconds. Once the program's speaker has gone quiet
// (restAudio: it has handed over a quarter of a second of silence and hands over nothing more),
// the output is suspended, late enough that the queue has long run dry; the next sound resumes
// it (wakeAudio), and the queue then fills and starts playing as it does after any silence, the
// output's resumption hidden in the queue's start. A key press or a click resumes it too, where a
// browser lets only those start sound, and the silence that follows rests again.
var SUSPEND_AFTER_MS = 750;
var restTimer = 0;

function suspendLater() {
  clearTimeout(restTimer);
  restTimer = setTimeout(function () {
    restTimer = 0;
    if (!audio.resting || !audio.context || audio.context.state !== 'running') return;
    audio.context.suspend().catch(function () {});
    audio.rests++;
  }, SUSPEND_AFTER_MS);
}

export function restAudio() {
  if (!audio.context) return;
  audio.resting = true;
  suspendLater();
}

export function wakeAudio() {
  audio.resting = false;
  clearTimeout(restTimer);
  restTimer = 0;
  if (audio.context && audio.context.state === 'suspended') audio.context.resume().catch(function () {});
}
