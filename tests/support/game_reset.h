#pragma once
// Puts every global manager back to its start values, so each test starts
// from a fresh process state.
namespace support {

void resetGame();

}  // namespace support
