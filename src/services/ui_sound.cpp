// Interface sound (the mixer joins in the next step).
#include "ui.h"

void UI::play_sfx(const QString&, double) {}
