#pragma once
// Text in the 3D scene: drawn with a font into a picture (with an optional outline) and shown on a
// quad of `pixel_size` world units per picture pixel, centred on the node, unshaded and alpha
// blended, optionally turned towards the camera. The picture is remade when the text or its look
// changes. See Node3D for ownership and threads.
#include "geometry_node.h"
#include "standard_material.h"

#include <QColor>
#include <QFont>

class Label3D : public GeometryNode {
    Q_OBJECT
public:
    explicit Label3D(Node3D* parent = nullptr);

    QString text() const { return _text; }
    void set_text(const QString& text);
    QFont font() const { return _font; }
    void set_font(const QFont& font);
    int font_size() const { return _font_size; }
    void set_font_size(int pixels);
    QColor color() const { return _color; }
    void set_color(const QColor& color);
    int outline_size() const { return _outline; }
    void set_outline_size(int pixels);
    QColor outline_color() const { return _outline_color; }
    void set_outline_color(const QColor& color);
    float pixel_size() const { return _pixel_size; }
    void set_pixel_size(float world_units);
    bool billboard() const { return _billboard; }
    void set_billboard(bool on);
    void set_render_priority(int priority) { _material->set_render_priority(priority); }
    // Labels are two-sided by default; a one-sided one vanishes from behind.
    void set_double_sided(bool on) { _material->set_double_sided(on); }

    // The picture of the text (remade if needed); null for an empty text.
    QImage picture();

    Aabb local_bounds() const override;
    DrawSource draw_source() override;
    MaterialPtr surface_material(int surface) const override;

protected:
    Node3D* make_copy() const override { return new Label3D(); }
    void copy_to(Node3D* copy) const override;

private:
    void rebuild();

    QString _text;
    QFont _font;
    int _font_size = 32, _outline = 0;
    QColor _color = Qt::white, _outline_color = Qt::black;
    float _pixel_size = 0.005f;
    bool _billboard = false;
    bool _dirty = true;
    QImage _picture;
    MeshPtr _mesh;
    StandardMaterialPtr _material;
};
