// orbanel-bench-anchor: the smallest Qt Widgets program with one window, the yardstick the
// benchmarks set the client's figures beside.
//   --stay=SECONDS   how long the window stays up before the program quits (default 1)
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    double stay = 1.0;
    for (const QString& a : app.arguments().mid(1))
        if (a.startsWith("--stay=")) stay = a.mid(7).toDouble();
    QLabel window("Orbanel");
    window.resize(520, 900);
    window.show();
    QTimer::singleShot(int(stay * 1000), &app, &QApplication::quit);
    return app.exec();
}
