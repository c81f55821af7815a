#include "apple_services.h"

// No platform sign-in plug-ins exist on this platform.
QObject* NoSignInPlugins::find(const QString&) { return nullptr; }
