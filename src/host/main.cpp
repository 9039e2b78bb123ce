// The dodevoz program: the game on the host its options choose.
#include "host/run_program.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  return host::runProgram(argc, argv, runDodevoz, DODEVOZ_VERSION);
}
