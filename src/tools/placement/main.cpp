// orbanel-placement: the slot placement tool for the base picture's layout tables. Started on its
// own; it talks to no server, reads no game state and writes no files.
#include "frame_loop.h"
#include "placement_editor.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("orbanel-placement");
    PlacementEditor editor;
    editor.setWindowTitle("Orbanel · Platzierung");
    editor.resize(1280, 800);
    editor.show();
    FrameLoop::instance().start_real();
    return app.exec();
}
