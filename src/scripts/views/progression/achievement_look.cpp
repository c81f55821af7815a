/*
 * Supplies achievement pictures and small widgets, and keeps one shared catalogue of entries for
 * the account in use. A picture goes from texture(), through dimmed_texture() unless it is earned,
 * into a MedalPicture that paints it. load_catalogue() fetches the list and hands it to
 * remember(), and known() and has_catalogue() read it back. These three first call _check_owner(),
 * which empties the catalogue when the account has changed.
 */
#include "achievement_look.h"

#include "api.h"
#include "kit_label.h"
#include "resources.h"
#include "ui.h"
#include "ui_parts.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace ar = achievement_rules;

QHash<int, AchievementLook::Entry> AchievementLook::_known;
QString AchievementLook::_owner;
bool AchievementLook::_loading = false;
// Counts requests started, whether or not they succeed.
int AchievementLook::_requests = 0;

namespace {
QString current_owner() {
    if (!Api::exists()) return {};
    // The host is part of the key, so the same username on another host counts as a different
    // owner. The line break keeps the two parts apart.
    return Api::instance().host + "\n" + Api::instance().username;
}

class StagePips : public QWidget {
public:
    StagePips(const QList<bool>& series, int current) : _series(series), _current(current) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Each stage takes 12 canvas units, so five stages make a widget 60 wide. The painter is
        // scaled to match, which lets the pips be drawn in canvas units.
        UI::instance().set_fixed_size(this, 12.0 * series.size(), 12);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double u = UI::instance().unit_points();
        p.scale(u, u);
        for (const ar::Pip& pip : ar::stage_pips(_series, _current)) {
            QColor c = pip.tone;
            c.setAlphaF(pip.opacity);
            // Pen and brush are both set in either branch, because the painter keeps them from the
            // pip before.
            if (pip.filled) {
                p.setPen(Qt::NoPen);
                p.setBrush(c);
            } else {
                p.setPen(QPen(c, 1.2));
                p.setBrush(Qt::NoBrush);
            }
            p.drawPolygon(pip.diamond);
        }
    }

private:
    QList<bool> _series;
    int _current;
};

class TrackBar : public QWidget {
public:
    // The share is clamped so that the filled part cannot grow past the track.
    TrackBar(double share, const QColor& tone, double height) : _share(std::clamp(share, 0.0, 1.0)), _tone(tone) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        UI::instance().set_fixed_height(this, height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    double share() const { return _share; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = UI::instance().to_points_f(3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0.5f, 0.7f, 1.0f, 0.13f));
        p.drawRoundedRect(QRectF(rect()), r, r);
        if (_share > 0) {
            p.setBrush(_tone);
            const double h = height();
            // The fill is at least as wide as it is high, so that a small share still shows as a
            // round dot: 1 % of 200 points would be 2, but a bar 6 high draws 6. A share of 0
            // draws nothing.
            p.drawRoundedRect(QRectF(0, 0, std::max(width() * _share, h), h), h / 2, h / 2);
        }
    }

private:
    double _share;
    QColor _tone;
};

class MedalPicture : public QWidget {
public:
    MedalPicture(const QString& symbol, int tier, double px, int state, bool check)
        : _tier(tier), _px(px), _state(state), _check(check) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        UI::instance().set_fixed_size(this, px, px);
        // The picture is chosen once, at construction; a change of state needs a new widget.
        _picture = state == AchievementLook::EARNED ? AchievementLook::texture(symbol, tier)
                                                     : AchievementLook::dimmed_texture(symbol, tier, state);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(rect());
        const double s = box.width();
        if (_state == AchievementLook::EARNED) {
            QRadialGradient g(box.center(), s * 0.64);
            QColor c = AchievementLook::tier_tone(_tier);
            c.setAlphaF(0.3);
            g.setColorAt(0, c);
            c.setAlphaF(0.1);
            g.setColorAt(0.55, c);
            c.setAlphaF(0);
            g.setColorAt(1, c);
            p.fillRect(box.adjusted(-0.14 * s, -0.14 * s, 0.14 * s, 0.14 * s), g);
        }
        if (!_picture.isNull()) {
            // Fits the picture into the box without distortion: 200 × 100 in a box of 50 becomes
            // 50 × 25, centred by the next line.
            QSizeF size = QSizeF(_picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), _picture);
        }
        if (_check) {
            // `_px` is in canvas units while this painter works in points, so the diameter is
            // worked out first and then converted.
            const double d = UI::instance().to_points_f(achievement_rules::check_diameter(_px));
            const double edge = UI::instance().to_points_f(2);
            const QRectF disc(box.right() + edge - d, box.bottom() + edge - d, d, d);
            p.setPen(QPen(QColor(10, 30, 18), UI::instance().to_points_f(2)));
            p.setBrush(UI::OK);
            p.drawEllipse(disc.adjusted(1, 1, -1, -1));
            QFont f = UI::instance().default_font();
            // A font needs a pixel size above zero, hence the minimum of 1 for very small marks.
            f.setPixelSize(std::max(1, int(d * 0.6)));
            p.setFont(f);
            p.setPen(QColor(8, 40, 22));
            p.drawText(disc, Qt::AlignCenter, QString::fromUtf8("✓"));
        }
    }

private:
    int _tier;
    double _px;
    int _state;
    bool _check;
    QImage _picture;
};
} // namespace

QImage AchievementLook::texture(const QString& symbol, int tier) {
    const QString medal = ar::medal_path(symbol, tier);
    // The medal for symbol and tier is preferred; if that resource does not exist, the symbol's
    // badge is used, whatever the tier.
    if (Resources::exists(medal)) return Resources::image(medal);
    return UiParts::game_texture("badges/" + ar::badge_for(symbol) + ".png");
}

QImage AchievementLook::dimmed_texture(const QString& symbol, int tier, int state) {
    // Lives as long as the program. A change of account does not clear it, since the pictures
    // depend only on symbol, tier and state.
    static QHash<QString, QImage> cache;
    // Tiers outside 0 to 2 share the entry of the nearest one, so tier 5 finds what tier 2 stored.
    const QString key = QString("%1/%2/%3").arg(symbol).arg(std::clamp(tier, 0, 2)).arg(state);
    auto found = cache.constFind(key);
    if (found != cache.constEnd()) return *found;
    const QImage picture = texture(symbol, tier);
    QImage out;
    if (!picture.isNull())
        out = state == NEAR ? ar::dimmed(picture, 0.35, 0.92) : ar::dimmed(picture, 0.92, 0.72);
    // A missing picture is stored as a null image, so it is not looked up again.
    cache.insert(key, out);
    return out;
}

void AchievementLook::_check_owner() {
    const QString owner = current_owner();
    if (owner == _owner) return;
    _owner = owner;
    // Entries belong to one account, so none may outlive a change of owner.
    _known.clear();
}

void AchievementLook::remember(QJsonArray& entries) {
    // Has to run before inserting. Otherwise entries for a new account would be filed under the
    // old owner and wiped by the next lookup.
    _check_owner();
    for (const auto& [id, entry] : ar::annotate(entries))
        _known.insert(id, entry);
}

std::optional<AchievementLook::Entry> AchievementLook::known(int id) {
    _check_owner();
    auto found = _known.constFind(id);
    if (found == _known.constEnd()) return std::nullopt;
    return *found;
}

bool AchievementLook::has_catalogue() {
    _check_owner();
    return !_known.isEmpty();
}

QCoro::Task<> AchievementLook::load_catalogue() {
    // A second caller returns at once while a request is running and does not wait for its result.
    // has_catalogue() also brings `_owner` up to date for the copy taken below.
    if (_loading || has_catalogue()) co_return;
    _loading = true;
    ++_requests;
    const QString owner = _owner;
    const RequestResult reply = co_await Api::instance().achievements();
    // Cleared before the reply is checked, so that a failed or malformed reply leaves the way open
    // for another try.
    _loading = false;
    // The account may have changed during the wait. Comparing with the copy keeps one account's
    // reply out of another's catalogue.
    if (!reply.ok || !reply.data.isObject() || current_owner() != owner) co_return;
    const QJsonValue list = reply.data.toObject().value("achievements");
    if (!list.isArray()) co_return;
    QJsonArray entries = list.toArray();
    remember(entries);
}

QWidget* AchievementLook::stage_pips(const QList<bool>& series, int current) {
    // Created without a parent, as in the two functions below, so the caller has to give the
    // widget a parent or delete it.
    return new StagePips(series, current);
}

QWidget* AchievementLook::bar(double share, const QColor& tone, double height) {
    return new TrackBar(share, tone, height);
}

QWidget* AchievementLook::medal_picture(const QString& symbol, int tier, double px, int state, bool check) {
    return new MedalPicture(symbol, tier, px, state, check);
}

// Puts the shared state back to its starting values. The dimmed pictures stay cached, and the next
// _check_owner() takes up the current account again.
void AchievementLook::_reset() {
    _known.clear();
    _owner.clear();
    _loading = false;
    _requests = 0;
}
