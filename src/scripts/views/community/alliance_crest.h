#pragma once
// The alliance crest (`SocialSheets::_ally_crest`): a shield of fixed size (canvas units) with a
// dark face tinted by its tone, a border (thicker at the top) and a soft glow, and the tag
// centred in the heading font, sized by its length and clipped to the shield. Ignores input.
// The tag is another player's text and is drawn as plain text. Owned by its parent; main thread.
#include <QColor>
#include <QString>
#include <QWidget>

class AllianceCrest : public QWidget {
    Q_OBJECT
public:
    AllianceCrest(const QString& tag, const QColor& tone, double size = 46, QWidget* parent = nullptr);

    QString tag() const { return _tag; }
    QColor tone() const { return _tone; }
    // The tag's font size in canvas units.
    int tag_font_size() const { return _font_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _tag;
    QColor _tone;
    double _size;
    int _font_size;
};
