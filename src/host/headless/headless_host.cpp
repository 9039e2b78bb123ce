#include "host/headless/headless_host.h"

#include <iostream>

#include "host/support/output_check.h"
#include "host/headless/speaker_recording.h"
#include "host/support/printable.h"
#include "host/support/screen_capture.h"
#include "host/support/state_file.h"
#include "pc/host_api.h"

namespace host {

namespace {

// The tick count at power-on when --start-ticks is not given: midnight, so that a plain headless
// run is the same every time.
constexpr uint32_t kDefaultStartTicks = 0;

constexpr int kStatusDone = 0;
constexpr int kStatusOutputFailed = 1;
constexpr int kStatusBadInput = 2;
constexpr int kStatusFrameLimit = 3;
constexpr int kStatusDiverged = 4;

void reportError(const std::string& message) { std::cerr << "dodevoz: " << message << '\n'; }

std::string scriptLine(const ScriptStep& step) {
  return "script line " + std::to_string(step.line);
}

// Every file the run may write, checked before the game starts.
bool checkOutputs(const Options& options, const std::vector<ScriptStep>& steps,
                  std::string& error) {
  struct Output {
    const std::string& path;
    const char* option;
  };
  const Output outputs[] = {{options.screenshot, "--screenshot"},
                            {options.state, "--state"},
                            {options.audio, "--audio"}};
  for (const Output& o : outputs)
    if (!o.path.empty() && !checkOutputPath(o.path, o.option, error)) return false;
  for (const ScriptStep& step : steps) {
    using Kind = ScriptStep::Kind;
    if ((step.kind == Kind::Shot || step.kind == Kind::State) &&
        !checkOutputPath(step.file, scriptLine(step), error))
      return false;
    if (step.kind == Kind::PrintScreen &&
        !checkOutputPath("print-001.txt", scriptLine(step) + ", key PRTSC", error))
      return false;
  }
  return true;
}

}  // namespace

HeadlessHost::HeadlessHost(std::vector<ScriptStep> steps, uint64_t maxFrames, bool recordSpeaker)
    : script_(std::move(steps)), maxFrames_(maxFrames), recordSpeaker_(recordSpeaker) {}

void HeadlessHost::waitUntil(pc::Nanos until) {
  // Steps due now (those before the first wait, those after a "wait 0") run as soon as the
  // machine waits; the others at the frame start they wait for, or at the end of the wait that
  // reaches their time.
  script_.runDue(pc::framesBegun(), now_, *this);
  const pc::Nanos end = runsOnIdle_ ? replayWaitEnd(until, now_, script_) : until;
  if (end > now_) now_ = end;
  script_.runDue(pc::framesBegun(), now_, *this);
}

bool HeadlessHost::scriptFinished() const { return script_.finished(pc::framesBegun(), now_); }

void HeadlessHost::keyboardEmpty() {
  if (scriptFinished()) throw pc::MachineStop{kStatusDone};
}

void HeadlessHost::frameStarted(uint64_t frameNumber) {
  // At the frame start, before the game goes on: a shot shows the picture of the frame just
  // ended, and a state file counts the frame.
  script_.runDue(frameNumber, now_, *this);
  // Frame 0 begins at power-on, so when frame N begins N whole frames have been shown.
  if (maxFrames_ != 0 && frameNumber >= maxFrames_) {
    reportError("stopped after " + std::to_string(maxFrames_) +
                " display frames (--max-frames); the game was still running");
    throw pc::MachineStop{kStatusFrameLimit};
  }
}

void HeadlessHost::speakerChanged(pc::Nanos t, const pc::SpeakerState& state) {
  if (recordSpeaker_) speakerChanges_.push_back({t, state});
}

void HeadlessHost::run(const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  std::string error;
  switch (step.kind) {
    case Kind::Character:
      pc::keyboardPushCharacter(static_cast<uint8_t>(step.value));
      return;
    case Kind::Extended:
      pc::keyboardPushExtended(static_cast<uint8_t>(step.value));
      return;
    case Kind::Mouse:
      pc::mouseSetState(step.x, step.y, static_cast<uint16_t>(step.value));
      return;
    case Kind::PrintScreen: {
      std::string name = printScreen(error);
      if (name.empty()) break;
      std::cout << "dodevoz: printed the screen to " << name << std::endl;
      return;
    }
    case Kind::Shot:
      if (!writeScreenshot(step.file, error)) break;
      return;
    case Kind::State:
      if (!writeStateFile(step.file, error)) break;
      return;
    case Kind::Check:
      if (checks_.matches(step)) return;
      reportError(checks_.divergence());
      throw pc::MachineStop{kStatusDiverged};
    case Kind::End:
      // The recorded run was cut short here (its window closed); had it ended through the
      // game's own exit, the game would have ended before this step.
      if (step.value == static_cast<uint32_t>(EndReason::Exit)) {
        reportError(checks_.divergence());
        throw pc::MachineStop{kStatusDiverged};
      }
      throw pc::MachineStop{kStatusDone};
    case Kind::Wait:
    case Kind::At:
      return;  // the player's own
  }
  reportError(scriptLine(step) + ": " + error);
  throw pc::MachineStop{kStatusOutputFailed};
}

int runHeadless(const Options& options, Program program) {
  Script script;
  std::string error;
  if (!options.script.empty() && !loadScript(options.script, script, error)) {
    reportError(error);
    return kStatusBadInput;
  }
  if (!acceptLog(script, error)) {
    reportError(printable(options.script) + ": " + error);
    return kStatusBadInput;
  }
  if (!checkOutputs(options, script.steps, error)) {
    reportError(error);
    return kStatusBadInput;
  }

  // A play log brings the tick count at power-on, the retrace setting and the disk's answers of
  // the run it recorded.
  const bool unpaced = options.unpaced || logOptionsUnpaced(script);
  const uint32_t ticks = script.ticks.value_or(options.startTicks.value_or(kDefaultStartTicks));
  DiskAnswers disk(script.disk);
  HeadlessHost headless(std::move(script.steps), options.maxFrames, !options.audio.empty());
  const pc::PoweredOn machine(headless,
                              {.retraceAvailable = !unpaced, .tickCountAtPowerOn = ticks});
  const bool replaysDisk = !script.version.empty();
  if (replaysDisk) headless.runOnIdleWaits();
  if (replaysDisk) pc::setDiskReplay(&disk);
  struct DiskReplayEnds {
    bool on;
    ~DiskReplayEnds() {
      if (on) pc::setDiskReplay(nullptr);
    }
  } diskReplayEnds{replaysDisk};

  int status = kStatusDone;
  try {
    program();
  } catch (const pc::MachineStop& stop) {
    status = stop.exitStatus;
  }

  // The end-of-run files are written however the run ended, so a run stopped by the frame limit
  // still shows where it was.
  bool written = true;
  if (!options.screenshot.empty() && !writeScreenshot(options.screenshot, error)) {
    reportError(error);
    written = false;
  }
  if (!options.state.empty() && !writeStateFile(options.state, error)) {
    reportError(error);
    written = false;
  }
  if (!options.audio.empty() &&
      !writeSpeakerRecording(options.audio, headless.speakerChanges(), headless.now(), error)) {
    reportError(error);
    written = false;
  }
  if (!written && status == kStatusDone) status = kStatusOutputFailed;
  return status;
}

}  // namespace host
