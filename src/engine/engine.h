#pragma once
// Start-up of the platform layer, shared by the program, the tools and the test mains.
#include <QString>

// Before the application object exists: pins the media back end to GStreamer and sets the
// application name "orbanel" (no organisation, so the data folder is $XDG_DATA_HOME/orbanel).
void engine_prepare();
// After the application object exists: reads the user arguments and starts the frame loop, real
// at the display rate or stepped with a fixed delta.
void engine_start(bool stepped);
// Milliseconds since engine_prepare, for start-up timing lines.
qint64 engine_uptime_ms();
