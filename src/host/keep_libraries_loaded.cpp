// Built into the program only when it is built with the sanitizers: dlclose that keeps every
// library loaded until the program ends.
//
// The window host reaches the desktop through libraries that SDL loads at run time (the OpenGL
// drivers, D-Bus, the sound servers' clients), and several of them unload the libraries they
// loaded in turn. Some of those leave memory behind that they never free. LeakSanitizer reports
// at exit, when an unloaded library's code is no longer mapped: it cannot name the module of
// such a frame, so no suppression could match it, and the report would fail the run for a leak
// that is not ours. With the libraries kept, every frame names its module, and tests/lsan.supp
// suppresses the desktop's libraries by name, whichever frames the unwinder sees.
//
// The program's own definition comes first in the dynamic linker's search, so every library's
// call to dlclose arrives here; the program is linked with it exported (CMakeLists.txt).
extern "C" __attribute__((visibility("default"))) int dlclose(void*) { return 0; }
