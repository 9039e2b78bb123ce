#include "host/headless/headless_host.h"

#include <fstream>
#include <iostream>

#include "host/headless/output_check.h"
#include "host/headless/speaker_recording.h"
#include "host/support/printable.h"
#include "host/support/screen_capture.h"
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

void reportError(const std::string& message) { std::cerr << "dodevoz: " << message << '\n'; }

bool writeStateFile(const std::string& path, std::string& error) {
  std::string json = pc::machineStateJson();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << json;
  out.close();
  if (!out) {
    error = "cannot write " + printable(path);
    return false;
  }
  return true;
}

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
    : steps_(std::move(steps)), maxFrames_(maxFrames), recordSpeaker_(recordSpeaker) {}

void HeadlessHost::runDueSteps(uint64_t framesBegun) {
  while (nextStep_ < steps_.size() && framesBegun >= nextStepFrame_) runStep(steps_[nextStep_++]);
}

void HeadlessHost::waitUntil(pc::Nanos until) {
  // Steps due now (those before the first wait, those after a "wait 0") run as soon as the
  // machine waits; the others at the frame start they wait for.
  runDueSteps(pc::framesBegun());
  if (until > now_) now_ = until;
}

bool HeadlessHost::scriptFinished() const {
  return nextStep_ == steps_.size() && pc::framesBegun() >= nextStepFrame_;
}

void HeadlessHost::keyboardEmpty() {
  if (scriptFinished()) throw pc::MachineStop{kStatusDone};
}

void HeadlessHost::frameStarted(uint64_t frameNumber) {
  // At the frame start, before the game goes on: a shot shows the picture of the frame just
  // ended, and a state file counts the frame.
  runDueSteps(frameNumber);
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

void HeadlessHost::runStep(const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  std::string error;
  switch (step.kind) {
    case Kind::Character:
      pc::keyboardPushCharacter(static_cast<uint8_t>(step.value));
      return;
    case Kind::Extended:
      pc::keyboardPushExtended(static_cast<uint8_t>(step.value));
      return;
    case Kind::Wait:
      nextStepFrame_ = pc::framesBegun() + step.value;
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
  }
  reportError(scriptLine(step) + ": " + error);
  throw pc::MachineStop{kStatusOutputFailed};
}

int runHeadless(const Options& options, Program program) {
  std::vector<ScriptStep> steps;
  std::string error;
  if (!options.script.empty() && !loadScript(options.script, steps, error)) {
    reportError(error);
    return kStatusBadInput;
  }
  if (!checkOutputs(options, steps, error)) {
    reportError(error);
    return kStatusBadInput;
  }

  HeadlessHost headless(std::move(steps), options.maxFrames, !options.audio.empty());
  const pc::PoweredOn machine(
      headless, {.retraceAvailable = !options.unpaced,
                 .tickCountAtPowerOn = options.startTicks.value_or(kDefaultStartTicks)});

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
