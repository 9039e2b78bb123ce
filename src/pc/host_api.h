// Everything a host may call into the machine, and the one header of this folder that the hosts
// include (the build checks it). The game itself reaches the machine through the service headers
// (ports, video memory, BIOS video and clock, keyboard, mouse driver, DOS files) instead.
//
//   power-on      powerOn, PoweredOn (the guard that installs a host and takes it away again),
//                 tickCountAtTimeOfDay, localTimeOfDay                            power_on.h
//   the host      Host, Nanos, SpeakerState, SpeakerChange, MachineStop           machine.h
//   keyboard      keyboardPushCharacter, keyboardPushExtended                     keyboard.h
//                 the key codes, kEnter .. kCtrlPageUp (keyboard.h includes them)  key_codes.h
//   mouse         mouseSetState, mouseScreen and MouseScreen (the driver's        mouse_driver.h
//                 screen size), mousePointerVisible, hostPointerHidden
//   picture       renderFrame, blinkOnInFrame, pictureBlinks,                     render.h
//                 nextBlinkChangeFrame, currentFrameSize, FrameSize,
//                 kMaxFrameWidth, kMaxFrameHeight, paletteRgb
//                 pictureChangeCount                                              picture_changes.h
//                 ShownPicture (the picture on a host's screen, frame by frame)   shown_picture.h
//                 adapterMode, VideoMode                                          adapter.h
//   frames        framesBegun, nextFrameStart, frameStartOf, frameRunningAt,      frame_clock.h
//                 framePeriod
//   waiting       idleWaitEnd, kWaitForInput (how long a wait may run on)          idle_watch.h
//   sound         speakerState, SquareWaveSynth                                   speaker.h
//   text          textGridRowUtf8, cp437ToUnicode, unicodeToCp437, appendUtf8,    text_grid.h
//                 decodeUtf8
//   fonts         font8x8, font8x14, font8x16 (the BIOS character sets, for a     fonts.h
//                 host's own text beside the picture)
//   files         setMazeFolders, setSaveFolder, setSavedFileListener,            dos_files.h
//                 DiskAnswer, setDiskListener and DiskListener (a recording
//                 hears the disk's answers), setDiskReplay and DiskReplay (a
//                 replay gives them back instead of the disk)
//   clock         tickCountNow                                                    bios_clock.h
//   state file    machineStateJson, setGameStateReporter                          state_report.h
//                 StateWriter (also for a host's own JSON reports)                state_writer.h
#pragma once

#include "pc/adapter.h"
#include "pc/bios_clock.h"
#include "pc/dos_files.h"
#include "pc/fonts.h"
#include "pc/frame_clock.h"
#include "pc/idle_watch.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse_driver.h"
#include "pc/power_on.h"
#include "pc/render.h"
#include "pc/shown_picture.h"
#include "pc/speaker.h"
#include "pc/state_report.h"
#include "pc/state_writer.h"
#include "pc/text_grid.h"
