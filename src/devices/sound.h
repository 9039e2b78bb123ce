// PC speaker tones, timed in vertical-retrace periods.
#pragma once
#include <cstdint>

extern uint8_t savedSpeakerBits;

void speakerOn();
void speakerOff();
void setToneFrequency(int16_t f);
void playTone(int16_t f, int16_t n);
void playSweep();
void playBlip();

// savedSpeakerBits back to its value at program start (part of resetGameRecords).
void resetSoundState();
