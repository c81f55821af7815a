#pragma once
// The drawn pieces of the skill tree: the trunk, the hexagonal knot of a skill with its glyph, the
// diamond gate of a point threshold, the level pips and the check and lock marks. Drawn from
// primitives in canvas units; all of them let input pass through. A knot or the pips that enter
// the tree with their flash set play their greeting once, on the frame clock. Owned by their
// parent; main thread only.
#include "skill_tree_rules.h"

#include <QWidget>

class QPainter;

namespace skill_tree_drawing {
void trunk(QPainter& p, double x, double y0, double y1, bool on, const QColor& tone);
void draw_glyph(QPainter& p, const QString& key, const QPointF& centre, double unit, const QColor& ink);
} // namespace skill_tree_drawing

class SkillKnot : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double burst READ burst WRITE set_burst)
public:
    SkillKnot(const QString& key, const QColor& tone, int state);
    bool has_top = true, has_bottom = true, top_on = false, bottom_on = false, flash = false;
    double burst() const { return _burst; }
    void set_burst(double b);
    int state() const { return _state; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString _key;
    QColor _tone;
    int _state;
    double _burst = 0;
    bool _played = false;
};

class SkillGate : public QWidget {
    Q_OBJECT
public:
    SkillGate(const QColor& tone, bool on, bool has_top, bool bottom_on);
    bool on() const { return _on; }
    bool has_top() const { return _has_top; }
    bool bottom_on() const { return _bottom_on; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _tone;
    bool _on, _has_top, _bottom_on;
};

class SkillPips : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double burst READ burst WRITE set_burst)
public:
    SkillPips(int level, int max_level, const QColor& tone);
    int flash_index = -1;
    int level() const { return _level; }
    int max_level() const { return _max; }
    double burst() const { return _burst; }
    void set_burst(double b);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int _level, _max;
    QColor _tone;
    double _burst = 0;
    bool _played = false;
};

class SkillMark : public QWidget {
    Q_OBJECT
public:
    SkillMark(const QString& kind, const QColor& tone);
    bool is_check() const { return _kind == "check"; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _kind;
    QColor _tone;
};
