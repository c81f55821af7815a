#pragma once
// The interface kit's singleton: the look (palette, root theme, style boxes, widget builders,
// heading and symbol fonts), the layout units, texts and grid arithmetic shared by every screen,
// the 3D switch, and all interface sound with its settings file.
//
// `UI::create` makes it once after the application object exists, after `Api` and `GameState`;
// it is freed before them (services.h). Main thread only. Builders return fresh widgets
// without a parent that the caller puts into its own tree; `heading_font` returns fonts that
// belong to the cache.
//
// Sizes are canvas units throughout (see layout_units.h). Qt lays out in points, so the builders
// and the `set_*` helpers below convert with `unit_points` and record the canvas sizes on the
// widget; when a resize changes the unit, `units_changed` fires after the theme and every recorded
// size under the root window have been applied again. Custom-painted controls read `to_points` at
// paint time and listen to `units_changed` when they cache sizes.
#include "galaxy_grid.h"
#include "layout_units.h"
#include "sound_rules.h"
#include "sound_settings.h"
#include "style_box.h"
#include "ui_colors.h"
#include "ui_format.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

class AudioMixer;
class AudioPlayer;
class KitButton;
class ElidedLabel;
class KitLabel;
class KitPanel;
class QLayout;
class QVariantAnimation;

class UI : public QObject, public UiColors, public SoundSettings {
    Q_OBJECT
    // Read by name by the battle check scene.
    Q_PROPERTY(double _duck READ duck_depth WRITE _set_duck)
    Q_PROPERTY(int _duck_holders READ duck_holder_count)
public:
    // Symbol font, root theme and sound set up here; the root window joins with set_root_window.
    static UI& create();
    static UI& instance();
    static bool exists();
    ~UI() override;

    // ---- Look ----
    static constexpr double PAD = 12.0;
    static constexpr double RADIUS = 12.0;
    static inline const QString HEADING_FONT = "assets/fonts/Saira-Variable.ttf";
    static inline const QString SYMBOL_FONT = "assets/fonts/orbanel_symbols.ttf";

    StyleBox panel_style(const QColor& bg = BG_PANEL, const QColor& border = BORDER) const;
    StyleBox glass_style(double radius = 18.0, const QColor& bg = GLASS_SOFT,
                         const QColor& border = HAIRLINE) const;
    StyleBox dialog_style(const QColor& accent = ACCENT) const;
    StyleBox button_style(const QColor& bg, const QColor& border) const;

    KitButton* make_button(const QString& text, const QColor& accent = ACCENT,
                           const QString& sound = "ui_click");
    KitButton* make_icon_button(const QImage& texture, double size = 44.0, double icon_px = 26);
    // Shared font of that weight, width and letter spacing (canvas units); the size is set by
    // `set_font`. Equal arguments give the same object.
    const QFont& heading_font(int weight = 600, int width = 100, int spacing = 0);
    KitLabel* make_label(const QString& text, double font_size = 15, const QColor& color = TEXT);
    // A label in the look of `make_label` whose text is cut with an ellipsis after `max_lines`.
    ElidedLabel* make_elided_label(const QString& text, double font_size = 15, const QColor& color = TEXT,
                                   int max_lines = 1);
    KitLabel* make_caption(const QString& text, double font_size = 11, const QColor& color = TEXT_DIM);
    KitLabel* make_title(const QString& text, double font_size = 18, const QColor& color = TEXT);
    KitLabel* outline(KitLabel* label, double strength = 4);
    KitPanel* make_panel(const QColor& bg = BG_PANEL);
    // The application's default font with the symbol font as its first fallback.
    QFont default_font() const;
    // Whether the heading font files are present (headings otherwise use the default font, bold).
    bool heading_font_available();

    // ---- Layout units (canvas units unless said otherwise) ----
    static constexpr double UNIT_MIN = layout_units::UNIT_MIN;
    static constexpr double UNIT_MAX = layout_units::UNIT_MAX;
    static constexpr double DESIGN_WIDTH = layout_units::DESIGN_WIDTH;
    static constexpr double DESIGN_HEIGHT = layout_units::DESIGN_HEIGHT;

    // The window whose size sets the canvas unit and under which `units_changed` lays out again.
    void set_root_window(QWidget* root);
    QWidget* root_window() const { return _root; }
    double pixels_per_point() const;
    QSizeF window_points() const;
    double unit_points() const;
    double pt(double points) const;
    double tap() const;
    double edge() const;
    void ensure_tap(QWidget* control);
    QSize canvas_size() const { return _canvas; }
    layout_units::Insets safe_insets() const;
    QString bar_side() const;

    // Canvas units to points (rounded, and exact).
    int to_points(double units) const;
    double to_points_f(double units) const;
    // Recorded sizes, applied now and again after every unit change.
    void set_font(QWidget* w, const QFont& font, double size);
    void set_font_size(QWidget* w, double size);
    void set_min_size(QWidget* w, double width, double height);
    void set_min_width(QWidget* w, double width);
    void set_min_height(QWidget* w, double height);
    void set_fixed_size(QWidget* w, double width, double height);
    void set_fixed_width(QWidget* w, double width);
    void set_fixed_height(QWidget* w, double height);
    void set_margins(QLayout* layout, double left, double top, double right, double bottom);
    void set_margins(QLayout* layout, double all) { set_margins(layout, all, all, all, all); }
    void set_spacing(QLayout* layout, double spacing);
    // Applies every recorded size under `root` with the current unit.
    void relayout(QWidget* root);

    // ---- Texts and the galaxy grid ----
    static QString fmt_number(double value) { return ui_format::fmt_number(value); }
    static QString fmt_duration(double seconds) { return ui_format::fmt_duration(seconds); }
    static double parse_time(const QString& text) { return ui_format::parse_time(text); }
    // The server link hands in the universe's `systems` of the game data (nothing while unknown).
    void set_system_count_source(std::function<std::optional<double>()> source);
    int map_cols() const;
    int sys_x(int system) const;
    int sys_y(int system) const;
    int system_from_xy(int column, int row) const;
    QString coord_text(int system, int position = 0) const;

    // ---- 3D switch ----
    // Decided at the first call from the options and the OpenGL adapter, then fixed.
    bool use_3d();

    // ---- Sound ----
    // Buses "SFX", "Ambient" and "Music" into "Master"; a battle's own bus sends into "SFX".
    static inline const QString BUS_SFX = "SFX";
    static inline const QString BUS_AMBIENT = "Ambient";
    static inline const QString BUS_MUSIC = "Music";
    static constexpr int SFX_VOICES = 6;
    static constexpr double DUCK_AMBIENT_DB = sound_rules::DUCK_AMBIENT_DB;
    static constexpr double DUCK_MUSIC_DB = sound_rules::DUCK_MUSIC_DB;

    AudioMixer& mixer() { return *_mixer; }
    // Plays "assets/game/sfx/<key>.mp3" once at `gain` (below 0: the key's gain) on the next of
    // the six effect voices; silent when sound is off, the volume is 0 or the file is missing.
    void play_sfx(const QString& key, double gain = -1.0);
    // Plays the sound file at `path` of the resource tree once, on the same voices and terms.
    void play_file(const QString& path, double gain = 1.0);
    void set_gain(const QString& key, double value);
    void reset_gains();
    // Starts ambient and music where they are not playing; stops both.
    void start_ambient();
    void stop_ambient();
    void set_ambient_choice(int n);
    void set_music_choice(int n);
    int ambient_count() const;
    int music_count() const;
    void set_sound_enabled(bool on);
    void set_sound_volume(double v);
    void set_ambient_volume(double v);
    void set_music_volume(double v);
    // Mute and level of the three buses from the volumes and the ducking depth.
    void apply_audio();
    // Takes (true) or releases (false) a hold that lowers ambient and music.
    void duck_background(bool on);
    void set_keep_sheet(const QString& area, bool on);

    double duck_depth() const { return _duck; }
    int duck_holder_count() const { return _duck_holders; }
    const QList<AudioPlayer*>& sfx_voices() const { return _voices; }
    AudioPlayer* ambient_player() const { return _ambient; }
    AudioPlayer* music_player() const { return _music; }
    // Track numbers now loaded (0: none).
    int ambient_track() const { return _ambient_track; }
    int music_track() const { return _music_track; }

signals:
    // The canvas unit changed with the root window's size; theme and recorded sizes are applied.
    void units_changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UI();
    // Raises the control's recorded size to the tap size, now and after every unit change.
    void _ensure_tap(QWidget* control, bool height_only);
    void _add_symbol_font();
    void _install_theme();
    void _fit_canvas();
    static void _apply_recorded(QWidget* w, double unit);
    static void _apply_recorded(QLayout* layout, double unit);
    void _setup_sound();
    void _save_settings();
    void _set_duck(double depth);
    void _next_ambient();
    void _next_music();
    QList<int> _existing_tracks(const QString& prefix) const;

    QPointer<QWidget> _root;
    QSize _canvas;
    double _applied_unit = 0;
    QString _theme_sheet;
    std::map<QString, QFont> _heading_fonts; // node-based: references stay valid
    std::optional<bool> _heading_available;
    std::function<std::optional<double>()> _system_count;
    std::optional<bool> _use_3d;

    AudioMixer* _mixer = nullptr;
    QList<AudioPlayer*> _voices;
    AudioPlayer* _ambient = nullptr;
    AudioPlayer* _music = nullptr;
    qint64 _sfx_next = 0;
    int _ambient_track = 0;
    int _music_track = 0;
    double _duck = 0.0;
    int _duck_holders = 0;
    QPointer<QVariantAnimation> _duck_anim;
    QPointer<QVariantAnimation> _music_fade;
};
