#pragma once
// A label that can draw its text with a dark outline (for text over pictures), and that can wrap
// inside a word when that word alone is wider than the line (break-anywhere mode; otherwise it
// wraps at word boundaries only). Its text is plain text: server texts and names that look like
// markup are shown as they are, never rendered (nor their `<img>` sources loaded). Made by the
// `UI` label builders; owned by its parent. Main thread. In an all-capitals font (captions) a "ß"
// shows as "SS", as German writes it in capitals; `text()` keeps the text as it was set.
//
// A text label that is painted again with the same look (text, font, colours, size) keeps a
// picture of itself and from then on only copies it: labels over animated pictures repaint
// whenever something moves under them. The pictures live in the program's pixmap cache, whose
// limit bounds them all; one that was pushed out is made again.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPixmapCache>
#include <optional>

class KitLabel : public QLabel {
    Q_OBJECT
public:
    explicit KitLabel(const QString& text = {}, QWidget* parent = nullptr);
    ~KitLabel() override;

    // Outline thickness in canvas units (0: none).
    void set_outline(double strength, const QColor& color);
    double outline_strength() const { return _outline; }
    QColor outline_color() const { return _outline_color; }

    // With word wrap on, a word wider than the line is split at the line's end instead of
    // running past it. Plain text only.
    void set_break_anywhere(bool on);
    bool break_anywhere() const { return _break_anywhere; }

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;

    // Whether the label paints from its kept picture.
    bool paints_from_picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Look {
        QString text;
        QFont font;
        qint64 palette = 0;
        QSize size;
        qreal ratio = 0;
        int alignment = 0;
        bool wrap = false, enabled = false, break_anywhere = false;
        double outline = 0;
        QColor outline_color;
        QMargins margins;
        int margin = 0, indent = 0;
        bool operator==(const Look&) const = default;
    };
    Look _look() const;
    bool _may_keep_picture() const;
    void _keep_picture();
    void _paint_text(QPaintEvent* event);

    bool _breaks_anywhere_now() const;
    // The text as painted, and how much wider it is than `text()` in the label's font.
    QString _shown_text() const;
    int _shown_extra_width() const;
    // Height of the text laid out at `width` points; draws it when `painter` is given.
    int _lay_out(int width, class QPainter* painter = nullptr) const;

    double _outline = 0;
    bool _break_anywhere = false;
    QColor _outline_color;
    std::optional<Look> _painted; // the look of the last paint
    QPixmapCache::Key _picture;
    bool _keep_asked = false; // a picture is to be made after this paint
    bool _keeping = false;    // painting into the picture
};
