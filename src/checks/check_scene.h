#pragma once
// The root control of a check scene: counts its own frames from 1 (the first frame in which it
// runs), saves the window's picture and ends the program with an exit code.
//
// Made by the scene registry without a parent; the main screen puts it into the window, which owns
// it. Main thread only.
#include <QWidget>

class CheckScene : public QWidget {
    Q_OBJECT
public:
    explicit CheckScene(QWidget* parent = nullptr);

    int frame_number() const { return _frame; }
    bool done() const { return _done; }

signals:
    // Emitted once, as the check ends (tests watch it; the program then quits with the code).
    void finished(int code);

protected:
    // Scripted checks call this in their constructor: when the program's loop runs in real time,
    // it switches to the stepped clock (fixed frames) and steps it as fast as events allow; a loop
    // that someone already steps (tests) is left to them.
    void run_stepped();
    // Runs once a frame with the check's frame number until the check is done.
    virtual void check_frame(int frame) = 0;
    // Ends the check with that exit code.
    void finish(int code);
    // Saves the window's picture as PNG; on failure prints the shell's line for a failed shot.
    bool save_picture(const QString& path);

private:
    void _on_frame();

    int _frame = 0;
    bool _done = false;
    bool _stepping = false;
};
