// The closing pages: two pages about the project's other packs and the order form.
#pragma once
#include <cstdint>

extern const char kAdvertPage1[];  // 23 lines, each with its line end
extern const char kAdvertPage2[];  // 24 lines, each with its line end
extern const char kOrderForm[];    // 25 lines, the last without a line end

// Shows advertisement page 1 or 2 and returns when SPACE is pressed.
void showAdvertPage(int16_t page);
// The order form, on which the player types freely. Returns 1 on "!", 0 on ESC.
int16_t showOrderForm();
