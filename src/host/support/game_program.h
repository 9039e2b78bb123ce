// The game as every host runs it: one function from power-on until the player leaves.
#pragma once

namespace host {

// Runs from power-on until the player leaves (it may also be cut short by the host).
using Program = void (*)();

}  // namespace host
