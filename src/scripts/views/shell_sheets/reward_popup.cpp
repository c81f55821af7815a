/*
 * Builds a one-shot dialog that presents a redeemed item with its result lines and plays its
 * entrance. show() constructs the popup, places it in the overlay layer and starts the motion. The
 * constructor calls build_art() before it adds any text, because the _art value chosen there
 * decides whether the lines start hidden and whether show() runs a grow animation. For a crate,
 * the stage's burst signal leads to on_burst(), which fades the lines in and enables the button;
 * with the other two kinds of art, text and button are usable at once.
 */
#include "reward_popup.h"

#include "flip_book.h"
#include "frame_timer.h"
#include "game_state.h"
#include "inventory_rules.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_openers.h"
#include "node_groups.h"
#include "overlay_layer.h"
#include "resources.h"
#include "ui.h"
#include "ui_parts.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
const QString GAME = "assets/game/";
const double ART_SIZE = 190;
// Shared start scale: the picture, the flip-book and the animation all begin here, so the first
// painted frame already matches the animation's first value.
const double GROW_FROM = 0.6;
const double GROW_SECONDS = 0.35;

// The item picture, drawn at a scale about its centre.
class GrowingPicture : public QWidget {
public:
    explicit GrowingPicture(const QImage& picture) : _picture(picture) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void set_scale(double s) {
        _scale = s;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // A picture that could not be loaded leaves the box empty but keeps its space in the
        // column.
        if (_picture.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Fits the picture into the widget's box times the scale and keeps its proportions. A 200
        // x 100 picture in a 190 x 190 box at 0.6 has a limit of 114 x 114, so it is drawn 114 x
        // 57 at offset (38, 66.5).
        QSizeF size = QSizeF(_picture.size()).scaled(QSizeF(this->size()) * _scale, Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size),
                          _picture);
    }

private:
    QImage _picture;
    double _scale = GROW_FROM;
};

// The dimmed window behind the dialog.
class Backdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 178)); }
};

// The kind's sound and flip-book, present and named by a safe key; empty otherwise.
QString kind_file(const QString& kind, const QString& suffix) {
    // An unusable key and a file that is not there both give an empty string, which the callers
    // read as "nothing for this kind".
    const auto path = Resources::key_path(GAME + "fx/fx_item_", kind, suffix);
    return path && Resources::exists(*path) ? *path : QString();
}
} // namespace

RewardPopup* RewardPopup::show(QWidget* host, const QString& name, const QString& kind,
                               const QJsonObject& result) {
    if (!host) return nullptr;
    auto* popup = new RewardPopup(host, name, kind, result);
    OverlayLayer::of(host)->add(popup, Z);
    // Qualified, because the static show() of this class hides QWidget::show().
    popup->QWidget::show();
    // The flip-book or picture grows from 60 % to full size.
    if (popup->_art != Art::crate) {
        // Child of the popup, so closing the popup in mid-growth ends the animation too.
        auto* grow = new QVariantAnimation(popup);
        grow->setStartValue(GROW_FROM);
        grow->setEndValue(1.0);
        grow->setDuration(int(GROW_SECONDS * 1000));
        // OutBack runs a little past 1.0 before it settles there.
        grow->setEasingCurve(QEasingCurve::OutBack);
        QWidget* art = popup->_art_widget;
        // The cast holds because crates are excluded above: without a flip-book, build_art() has
        // made a GrowingPicture. With the art as context, no step reaches it after its
        // destruction.
        connect(grow, &QVariantAnimation::valueChanged, art, [art, popup](const QVariant& v) {
            if (popup->_flip_book)
                popup->_flip_book->set_scale(v.toDouble());
            else
                static_cast<GrowingPicture*>(art)->set_scale(v.toDouble());
        });
        grow->start(QAbstractAnimation::DeleteWhenStopped);
    }
    if (popup->_flip_book) popup->_flip_book->start();
    return popup;
}

RewardPopup::RewardPopup(QWidget* host, const QString& name, const QString& kind, const QJsonObject& result)
    : QWidget(host->window()) {
    UI& ui = UI::instance();
    NodeGroups::add(this, "coach_block");
    _backdrop = new Backdrop(this);
    // A tap here closes the popup even while the crate is shut and the button disabled.
    // deleteLater() lets the tap's handler finish before the backdrop, a child of the popup, is
    // destroyed.
    UiParts::on_tap(_backdrop, [self = QPointer<RewardPopup>(this)] {
        if (self) self->deleteLater();
    });

    StyleBox style = ui.dialog_style(UI::ACCENT);
    style.set_corner_radius_all(16);
    style.content_margin = {22, 20, 22, 20};
    _panel = new KitPanel(style, this);
    // The panel stays centred in the window, at its own size, whatever the canvas unit.
    auto* centre = new QGridLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    // Equal stretches on both sides of cell (1, 1) share the spare room and so centre the panel.
    // The backdrop is not part of this grid; resizeEvent() sizes it.
    centre->setRowStretch(0, 1);
    centre->setRowStretch(2, 1);
    centre->setColumnStretch(0, 1);
    centre->setColumnStretch(2, 1);
    centre->addWidget(_panel, 1, 1);
    QVBoxLayout* column = _panel->column();
    ui.set_spacing(column, 12);
    ui.set_min_width(_panel, 250 + 44);

    // Has to come before the next line, as it sets _art_widget, and before the end of the
    // constructor, which tests _art.
    build_art(kind);
    column->addWidget(_art_widget, 0, Qt::AlignHCenter);

    KitLabel* title = ui.make_label(name, 19, UI::ACCENT);
    // Plain text, so characters that look like markup appear as they are.
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);

    const auto name_of = [](const QString& key) { return GameState::instance().display_name(key); };
    const GameState& state = GameState::instance();
    // Each line becomes a centred row with an icon where a resource is named. _late and _texts
    // grow together in column order, which is also the order of the later fade-in.
    for (const inventory_rules::PopupLine& line : inventory_rules::popup_lines(kind, result, name_of)) {
        auto* row = new QWidget;
        QHBoxLayout* layout = kit_layout::bare_row(row, 6);
        layout->addStretch(1);
        if (!line.resource.isEmpty()) layout->addWidget(UiParts::res_icon(line.resource, 19));
        KitLabel* text = ui.make_label(line.text, line.size, line.colour);
        text->setTextFormat(Qt::PlainText);
        layout->addWidget(text);
        layout->addStretch(1);
        column->addWidget(row);
        _late.append(row);
        _texts.append(line.text);
    }
    const QString target = inventory_rules::target_line(kind, result, state.planet, state.planets);
    KitLabel* target_label = ui.make_label(target, 12, UI::TEXT_DIM);
    target_label->setTextFormat(Qt::PlainText);
    target_label->setAlignment(Qt::AlignCenter);
    column->addWidget(target_label);
    _late.append(target_label);
    _texts.append(target);

    _button = ui.make_button("Super!", UI::ACCENT);
    ui.set_min_height(_button, 46);
    connect(_button, &KitButton::clicked, this, [this] { deleteLater(); });
    column->addWidget(_button);

    if (_art == Art::crate) {
        // The lines and the button wait for the crate to burst open.
        for (QWidget* line : _late) {
            auto* fade = new QGraphicsOpacityEffect(line);
            fade->setOpacity(0);
            line->setGraphicsEffect(fade);
        }
        _button->setText("Öffnet …");
        _button->setEnabled(false);
    }
}

// Tries the crate stage, then the flip-book, then the still picture. Each path sets both _art and
// _art_widget, so the constructor has something to place in the column.
void RewardPopup::build_art(const QString& kind) {
    UI& ui = UI::instance();
    if (const auto& make = kit_openers().reward_stage) {
        // A null stage means that none is made for this kind, and the flat art below takes over.
        if (RewardStageView* stage = make(kind)) {
            _art = Art::crate;
            _art_widget = stage;
            ui.set_fixed_size(stage, 250, 250);
            connect(stage, &RewardStageView::burst, this, &RewardPopup::on_burst);
            // Only the crate falls back to the general reward sound; a flip-book without its own
            // file starts silently.
            if (const QString sound = kind_file(kind, ".mp3"); !sound.isEmpty())
                ui.play_file(sound);
            else
                ui.play_sfx("reward");
            return;
        }
    }
    const QString sheet_path = kind_file(kind, "_sheet.png");
    const QImage sheet = sheet_path.isEmpty() ? QImage() : Resources::image(sheet_path);
    // Null both when the kind has no sheet and when the file gives no image, so either case ends
    // at the picture.
    if (!sheet.isNull()) {
        _art = Art::flip_book;
        _flip_book = new FlipBook(sheet, inventory_rules::flip_backdrop(kind));
        _flip_book->set_scale(GROW_FROM);
        _art_widget = _flip_book;
        if (const QString sound = kind_file(kind, ".mp3"); !sound.isEmpty()) ui.play_file(sound);
    } else {
        QImage picture = UiParts::item_picture(kind);
        if (picture.isNull()) picture = UiParts::game_texture("items/item_resource_pack.png");
        _art = Art::picture;
        _art_widget = new GrowingPicture(picture);
    }
    // Reached by the flip-book and the picture only; the crate has returned above with its own 250
    // x 250.
    ui.set_fixed_size(_art_widget, ART_SIZE, ART_SIZE);
}

void RewardPopup::on_burst() {
    for (qsizetype k = 0; k < _late.size(); ++k) {
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(_late[k]->graphicsEffect());
        if (!fade) continue;
        // Staggers the lines: the first starts after 0.3 s, the second after 0.44 s, the third
        // after 0.58 s. Each fade lasts 0.25 s, so neighbours overlap.
        FrameTimer::single_shot(0.3 + 0.14 * double(k), fade, [fade] {
            auto* anim = new QVariantAnimation(fade);
            anim->setStartValue(0.0);
            anim->setEndValue(1.0);
            anim->setDuration(250);
            connect(anim, &QVariantAnimation::valueChanged, fade,
                    [fade](const QVariant& v) { fade->setOpacity(v.toDouble()); });
            anim->start(QAbstractAnimation::DeleteWhenStopped);
        });
    }
    // The button works from the burst on and does not wait for the last line.
    _button->setText("Super!");
    _button->setEnabled(true);
}

QStringList RewardPopup::texts() const {
    return _texts;
}

void RewardPopup::resizeEvent(QResizeEvent*) {
    // The backdrop lies outside the layout and has to follow the popup's size by hand; lowering it
    // keeps the panel on top.
    _backdrop->setGeometry(rect());
    _backdrop->lower();
}
