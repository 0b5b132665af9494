#pragma once

#include <functional>

namespace mv {

// Turns SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) into a call of `onSignal`
// with the signal's number from the event loop, where the program can end in order; the handler
// itself only writes the number into a pipe. A second one of the same signal, while the first is
// being handled, ends the program as the system would. Call once, with the application made.
void endOnSignals(std::function<void(int)> onSignal);

} // namespace mv
