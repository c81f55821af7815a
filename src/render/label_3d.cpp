/*
 * Paints the text into an image, turns that into a texture and makes a quad of matching size. Most
 * setters only store a value and set `_dirty`; the work is done by rebuild(), run from picture()
 * or draw_source(), so several changes in a row cost one rebuild. Billboarding goes straight to
 * the material and leaves the picture alone.
 */
#include "label_3d.h"

#include "primitives.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

Label3D::Label3D(Node3D* parent) : GeometryNode(parent), _material(StandardMaterial::create()) {
    set_cast_shadow(ShadowCasting::Off);
    _material->set_unshaded(true);
    _material->set_double_sided(true);
    _material->set_transparency(StandardMaterial::Transparency::Alpha);
}

void Label3D::set_text(const QString& text) {
    if (text == _text) return;
    _text = text;
    _dirty = true;
}

void Label3D::set_font(const QFont& font) {
    _font = font, _dirty = true;
}
void Label3D::set_font_size(int pixels) {
    // QFont::setPixelSize needs a size above zero, hence the lower limit.
    _font_size = std::max(pixels, 1), _dirty = true;
}
void Label3D::set_color(const QColor& color) {
    _color = color, _dirty = true;
}
void Label3D::set_outline_size(int pixels) {
    _outline = std::max(pixels, 0), _dirty = true;
}
void Label3D::set_outline_color(const QColor& color) {
    _outline_color = color, _dirty = true;
}
void Label3D::set_pixel_size(float world_units) {
    _pixel_size = world_units, _dirty = true;
}

void Label3D::set_billboard(bool on) {
    _billboard = on;
    _material->set_billboard(on ? StandardMaterial::Billboard::Enabled
                                : StandardMaterial::Billboard::Disabled);
}

QImage Label3D::picture() {
    if (_dirty) rebuild();
    return _picture;
}

void Label3D::rebuild() {
    _dirty = false;
    _picture = QImage();
    _mesh.reset();
    // Picture and mesh are already cleared here, so an empty text leaves nothing to draw.
    if (_text.isEmpty()) return;
    QFont font = _font;
    font.setPixelSize(_font_size);
    const QFontMetrics metrics(font);
    const QStringList lines = _text.split('\n');
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // The outline pen is twice `_outline` wide and centred on the glyph edge, so `_outline` pixels
    // reach outwards; 2 more are spare. Text 100 wide with two lines of 40 and an outline of 3
    // gives a pad of 5 and a picture of 110 x 90, which at 0.005 units per pixel is a quad of 0.55
    // x 0.45.
    const int pad = _outline + 2;
    const QSize size(width + pad * 2, metrics.height() * int(lines.size()) + pad * 2);
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter must be gone before the image is converted below, hence its own scope.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QPainterPath path;
        for (int i = 0; i < lines.size(); ++i) {
            // Centres each line within the widest one. addText takes the baseline, so y includes
            // the ascent.
            const int x = pad + (width - metrics.horizontalAdvance(lines[i])) / 2;
            path.addText(x, pad + metrics.ascent() + i * metrics.height(), font, lines[i]);
        }
        if (_outline > 0) {
            // Stroked before the fill, which then paints over the half of the stroke that lies
            // inside the glyphs.
            painter.setPen(QPen(_outline_color, _outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(_color);
        painter.drawPath(path);
    }
    // Painting is done in premultiplied colour; the texture gets straight alpha.
    _picture = image.convertToFormat(QImage::Format_RGBA8888);
    TextureOptions options;
    options.srgb = true;
    options.wrap = TextureWrap::Clamp;
    _material->set_albedo_texture(Texture::from_image(_picture, options));
    _mesh =
        Primitives::quad(QVector2D(float(size.width()) * _pixel_size, float(size.height()) * _pixel_size));
}

Aabb Label3D::local_bounds() const {
    return _mesh ? _mesh->bounds() : Aabb();
}

GeometryNode::DrawSource Label3D::draw_source() {
    if (_dirty) rebuild();
    return {_mesh.get(), nullptr, 0, world_transform()};
}

MaterialPtr Label3D::surface_material(int) const {
    if (auto m = material_override()) return m;
    return _material;
}

void Label3D::copy_to(Node3D* copy) const {
    GeometryNode::copy_to(copy);
    auto* l = static_cast<Label3D*>(copy);
    l->_text = _text, l->_font = _font, l->_font_size = _font_size, l->_outline = _outline;
    l->_color = _color, l->_outline_color = _outline_color, l->_pixel_size = _pixel_size;
    // The setter also updates the material, which each label creates for itself.
    l->set_billboard(_billboard);
    l->_material->set_render_priority(_material->render_priority());
    l->_material->set_double_sided(_material->double_sided());
    // Picture, texture and quad are not copied; the copy makes its own when first needed.
    l->_dirty = true;
}
