#pragma once
// `Emblem` (also reachable as `UiParts::Emblem`): a small drawn square badge with a glyph that heads
// sheets and marks rows. Glyphs: "combat", "spy", "fleet", "trade", "colony", "item", "alliance",
// "trophy", "medal", "profile", "commander", "research"; any other name draws an information mark.
// Lit badges get a stronger face and border and a glow in their tone.
//
// Fixed at its size in canvas units and centred in the layout cell it is put in; it ignores the
// pointer and keeps no state but its three members, which callers set at construction. Owned by
// its parent; main thread only.
#include <QColor>
#include <QString>
#include <QWidget>

class Emblem : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString glyph MEMBER glyph)
    Q_PROPERTY(QColor tone MEMBER tone)
    Q_PROPERTY(bool lit MEMBER lit)
public:
    explicit Emblem(const QString& glyph = "system", const QColor& tone = Qt::white, bool lit = true,
                    double size = 40, QWidget* parent = nullptr);

    QString glyph;
    QColor tone;
    bool lit;

    // The ink of the glyph: the tone mixed 35 % towards white, less opaque when not lit.
    QColor ink() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
