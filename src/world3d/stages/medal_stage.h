#pragma once
// The 3D award medal: one model whose symbol plate, metal and glow colour are chosen per medal.
// Its entrance flies it up out of the depth spinning twice, overshoots its size a little and
// settles (`settled`, once) with a flash, a ring burst of sparks, turning rays and an expanding
// halo, then sways gently. Without entrance it stands finished from the start; a still medal is
// a fixed pose for pictures (no clock, no effects, no pacing). The timeline is the clock alone
// (medal_timeline.h).
//
// Members are set before the stage enters the tree; it builds its scene on its first frame
// there and never rebuilds. Made by `create` (none when 3D views are off or the model is
// missing) or directly by the offline renderers; the caller owns and frees it. The medal
// materials are shared by every stage through a cache kept for the process. Main thread only.
#include "material.h"
#include "medal_timeline.h"
#include "view_contract.h"

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QVector3D>

class Camera3D;
class Label3D;
class MedalHalo;
class Node3D;
class OffscreenFrame;
class ParticleEmitter;
class PointLight;
class StageRays;

class MedalStage : public MedalStageView {
    Q_OBJECT
public:
    static constexpr int BRONZE = medal_timeline::BRONZE, SILVER = medal_timeline::SILVER,
                         GOLD = medal_timeline::GOLD;
    static inline const QStringList& SYMBOLS = medal_timeline::SYMBOLS;
    static inline const QStringList& TIER_NAMES = medal_timeline::TIER_NAMES;
    static constexpr double ENTER = medal_timeline::ENTER;
    static inline const QString& MODEL = medal_timeline::MODEL;
    static constexpr double MAX_PIXELS = 900000.0;
    static inline const QVector3D DIM_TINT{0.52f, 0.6f, 0.76f};

    static MedalStage* create(const QString& medal_symbol, int medal_tier = GOLD);
    static bool available();
    static QString model_path();
    static QVector3D glow_color(const QString& glow_name) { return medal_timeline::glow_color(glow_name); }
    // The atlas rows a medal of this tier and glow draws its library rows with (registering the
    // medal rows; a row the full atlas refuses keeps the library colour).
    static QHash<QString, QString> recolour(int tier, const QString& glow);

    explicit MedalStage(QWidget* parent = nullptr);
    ~MedalStage() override;

    QString symbol = "star";
    int tier = GOLD;
    QString glow = "cyan";
    QString label;
    bool wings = false, crest = false;
    bool entrance = true;
    bool effects = true;
    bool still = false;
    QPointF still_turn{-6, -18}; // tilt and turn in degrees
    bool dimmed = false;
    double speed = 1.0;

    void set_look(const MedalLook& look) override;

    // The viewport's current picture.
    QImage snapshot() const;
    // Draws now (a forced draw for pictures).
    void draw_now();

    // What tests and tools read of the running stage.
    bool started() const { return _started; }
    bool has_model() const { return _model != nullptr; }
    double clock() const { return _clock; }
    double settle_clock() const { return _settle_clock; }
    const medal_timeline::Camera& framing() const { return _framing; }
    Node3D* pivot() const { return _pivot; }
    Node3D* model() const { return _model; }
    Label3D* label_node() const { return _label; }
    StageRays* rays() const { return _rays; }
    MedalHalo* halo() const { return _halo; }
    PointLight* flash() const { return _flash; }
    ParticleEmitter* sparks() const { return _sparks; }
    OffscreenFrame* frame() const { return _frame; }
    // The material the medal's atlas surfaces take (none in single-surface mode).
    MaterialPtr medal_material() const { return _material; }
    // The clock's step by hand (the frame loop calls it with each frame's time).
    void step(double delta);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _start();
    void _build_world();
    void _place_model();
    void _place_camera();
    void _apply(double d);

    bool _started = false;
    double _clock = 0;
    double _settle_clock = -1;
    QVector3D _tone;
    medal_timeline::Camera _framing;
    OffscreenFrame* _frame = nullptr;
    MedalHalo* _halo = nullptr;
    StageRays* _rays = nullptr;
    Node3D* _pivot = nullptr;
    Node3D* _spin = nullptr;
    Node3D* _model = nullptr;
    Label3D* _label = nullptr;
    PointLight* _flash = nullptr;
    ParticleEmitter* _sparks = nullptr;
    Camera3D* _camera = nullptr;
    MaterialPtr _material;
};
