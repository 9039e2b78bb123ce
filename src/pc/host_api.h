// Everything a host may call into the machine, and the one header of this folder that the hosts
// include (the build checks it). The game itself reaches the machine through the service headers
// (ports, video memory, BIOS video and clock, keyboard, mouse driver, DOS files) instead.
//
//   power-on      powerOn, PoweredOn (the guard that installs a host and takes it away again),
//                 tickCountAtTimeOfDay                                            power_on.h
//   the host      Host, Nanos, SpeakerState, MachineStop                          machine.h
//   keyboard      keyboardPushCharacter, keyboardPushExtended, the scan codes     keyboard.h
//   mouse         mouseSetState, mousePointerVisible                              mouse_driver.h
//   picture       renderFrame, currentFrameSize, pictureChangeCount, paletteRgb   render.h
//                 adapterMode, VideoMode                                          adapter.h
//   frames        framesBegun, nextFrameStart, framePeriod                        frame_clock.h
//   sound         speakerState, SquareWaveSynth                                   speaker.h
//   text          textGridRowUtf, unicodeToCp (print screen, typed characters)    text_grid.h
//   files         setMazeFolders, setSaveFolder                                   dos_files.h
//   clock         tickCountNow                                                    bios_clock.h
//   state file    machineStateJson, StateWriter                                   state_report.h
#pragma once

#include "pc/adapter.h"
#include "pc/bios_clock.h"
#include "pc/dos_files.h"
#include "pc/frame_clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse_driver.h"
#include "pc/power_on.h"
#include "pc/render.h"
#include "pc/speaker.h"
#include "pc/state_report.h"
#include "pc/text_grid.h"
