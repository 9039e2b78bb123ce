// Words on the screen through the BIOS teletype, and the side panel.
#pragma once
#include <cstdint>

#include "display/display_state.h"

void colourTextRows(uint8_t attribute, int16_t row);
void setCursor(int16_t col, int16_t row);
void putChar(uint8_t character);
void putString(const char* text);
void putNumber(int16_t value);
void putStringNumber(const char* text, int16_t value);
void panelRightClear(const char* text, int16_t row);
void panelRight(const char* text, int16_t row);
void panelLeftClear(const char* text, int16_t row);
void panelLeft(const char* text, int16_t row);
void drawSidePanel();
int16_t cursorColumn();
int16_t cursorRow();
