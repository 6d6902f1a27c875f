#pragma once
// SIGINT and SIGTERM as a request to stop. The handler only records the signal; the main loops
// (the window loop, HeadlessRunner) read it between frames and end after the frame in progress,
// so the program shuts down as on any other end: the store commits, the summary is printed.
// The handlers reset themselves when they fire, so a second signal ends a stuck program at once.

namespace eng {

void InstallStopSignals();
// The signal that asked to stop, or 0.
int StopSignal();
// Forgets a recorded signal (tests); the handlers stay as they are.
void ClearStopSignal();

}  // namespace eng
