#pragma once
// The medal film strip (the root of the scene file world3d/medal_test): one medal's entrance on
// a dark ground, captured at eight moments side by side into one PNG strip (--out=; without it
// the entrance only plays and stays). --zeichen= picks the symbol (default star), --stufe= the
// tier (0 to 2, default gold), --rang= makes a rank medal with wings, crest and that text.
// Prints "AUFGESETZT bei ..." when the medal settles and "STREIFEN ..." after saving, then ends
// with status 0 (1 when the strip cannot be saved, the model is missing or GL cannot run).
//
// Owns its stage (a child). Main thread.
#include <QImage>
#include <QWidget>

class MedalStage;

class MedalFilmStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* CLASS_NAME = "MedalFilmStrip";
    static inline const QColor GROUND = QColor::fromRgbF(0.03f, 0.045f, 0.085f);
    static constexpr int START_FRAMES = 6;

    explicit MedalFilmStrip(QWidget* parent = nullptr);
    MedalStage* stage() const { return _stage; }
    // The stage clock at each capture so far.
    const QList<double>& moments() const { return _moments; }

signals:
    void finished(int code);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _frame();
    bool _open();
    bool _capture();
    void _finish(int code);

    int _frames = 0;
    bool _done = false;
    QString _out;
    MedalStage* _stage = nullptr;
    QList<double> _moments;
    int _captured = 0;
    int _cell = 0;
    QImage _strip;
};
