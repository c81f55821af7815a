/*
 * Keeps a texture's pixels on the processor side and turns them into a GL texture on demand. The
 * factories and set_image() only fill fields; handle() is the one way into upload(), which chooses
 * the GL format by _kind and clears _dirty. release_gpu() drops the GL name and sets _dirty, so
 * the next handle() uploads again from the kept pixels.
 */
#include "texture.h"

#include "renderer.h"
#include "resources.h"

#include <QHash>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

namespace {
// Weak pointers, so the table keeps no texture alive; an entry whose texture has died fails to
// lock, and the next successful load() replaces it.
QHash<QString, std::weak_ptr<Texture>>& cache() {
    static QHash<QString, std::weak_ptr<Texture>> table;
    return table;
}

bool single_channel(const QImage& image) {
    return image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Alpha8;
}

GLint wrap_mode(Texture::Wrap wrap) {
    switch (wrap) {
    case Texture::Wrap::Clamp:
        return GL_CLAMP_TO_EDGE;
    case Texture::Wrap::Mirror:
        return GL_MIRRORED_REPEAT;
    case Texture::Wrap::Repeat:
        break;
    }
    return GL_REPEAT;
}

// Rows packed tightly, top row first (texture coordinate v = 0 is the picture's top).
QByteArray packed(const QImage& image, int bytes_per_pixel) {
    // QImage pads each scan line to a multiple of 4 bytes, so rows are copied one by one: a grey
    // row of 5 pixels takes 8 bytes there and 5 here.
    QByteArray out(image.width() * image.height() * bytes_per_pixel, Qt::Uninitialized);
    const int row = image.width() * bytes_per_pixel;
    for (int y = 0; y < image.height(); ++y)
        memcpy(out.data() + y * row, image.constScanLine(y), row);
    return out;
}
} // namespace

Texture::Texture(Options options) : _options(options) {}

Texture::~Texture() {
    release_gpu();
}

std::shared_ptr<Texture> Texture::from_image(const QImage& image, Options options) {
    if (image.isNull()) return nullptr;
    // The constructor is protected, so std::make_shared could not call it.
    std::shared_ptr<Texture> tex(new Texture(options));
    tex->set_image(image);
    return tex;
}

std::shared_ptr<Texture> Texture::from_floats(int width, int height, int channels, std::vector<float> data,
                                              bool half, Options options) {
    // The product is taken in size_t to avoid int overflow. Surplus data is accepted: 2 x 2 with 3
    // channels needs at least 12 floats.
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4 ||
        data.size() < size_t(width) * size_t(height) * size_t(channels))
        return nullptr;
    // Linear filtering can leave a 32-bit float texture incomplete in OpenGL ES.
    if (!half) options.filter = Filter::Nearest;
    // Keeps options() in line with upload(), whose float branch makes no mipmaps and ignores srgb.
    options.mipmaps = false;
    options.srgb = false;
    std::shared_ptr<Texture> tex(new Texture(options));
    tex->_kind = Kind::Float;
    tex->_size = QSize(width, height);
    tex->_channels = channels;
    tex->_half = half;
    tex->_floats = std::move(data);
    return tex;
}

std::shared_ptr<Texture> Texture::array_from_images(const QList<QImage>& layers, Options options) {
    if (layers.isEmpty() || layers.first().isNull()) return nullptr;
    std::shared_ptr<Texture> tex(new Texture(options));
    tex->_kind = Kind::Array;
    tex->_size = layers.first().size();
    tex->_layers = int(layers.size());
    for (const QImage& layer : layers) {
        // A null layer becomes a white one instead of being dropped, so later layers keep their
        // index.
        QImage img = layer.isNull() ? QImage(tex->_size, QImage::Format_RGBA8888) : layer;
        if (layer.isNull()) img.fill(Qt::white);
        if (img.size() != tex->_size)
            img = img.scaled(tex->_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Grey layers are widened too: upload() counts on 4 bytes a pixel in every layer.
        tex->_array.append(img.convertToFormat(QImage::Format_RGBA8888));
    }
    return tex;
}

std::shared_ptr<Texture> Texture::load(const QString& path, Options options) {
    // The options are part of the key because they shape the GL texture; with the default ones it
    // ends in "|0110".
    const QString key = QString("%1|%2%3%4%5")
                            .arg(Resources::normalize(path))
                            .arg(options.srgb)
                            .arg(options.mipmaps)
                            .arg(int(options.filter))
                            .arg(int(options.wrap));
    // An absent key yields an empty weak pointer, so absent and expired entries both fall through
    // to loading.
    if (auto found = cache().value(key).lock()) return found;
    const QImage image = Resources::image(path);
    auto tex = from_image(image, options);
    // Failures are not stored, so a missing picture is looked up again on the next call.
    if (tex) cache().insert(key, tex);
    return tex;
}

void Texture::set_image(const QImage& image) {
    _kind = Kind::Image;
    // Just two formats leave here, which lets upload() tell 1 from 4 bytes a pixel by testing for
    // Format_Grayscale8.
    _image = single_channel(image) ? image.convertToFormat(QImage::Format_Grayscale8)
                                   : image.convertToFormat(QImage::Format_RGBA8888);
    _size = _image.size();
    // An existing GL name is kept and refilled by the next handle().
    _dirty = true;
    emit changed();
}

unsigned Texture::gl_target() const {
    return _kind == Kind::Array ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
}

unsigned Texture::handle() {
    if (!ready()) return 0;
    if (_dirty || !_handle) upload();
    return _handle;
}

void Texture::upload() {
    auto* f = Renderer::gl();
    ScratchTextureUnit scratch;
    if (!_handle) f->glGenTextures(1, &_handle);
    const GLenum target = gl_target();
    f->glBindTexture(target, _handle);
    // With GL's default alignment of 4, a tightly packed grey row of 5 pixels would be read as 8
    // bytes and the picture would shear.
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    qint64 bytes = 0;
    bool mipmaps = _options.mipmaps;
    if (_kind == Kind::Image) {
        if (_image.format() == QImage::Format_Grayscale8) {
            const QByteArray data = packed(_image, 1);
            f->glTexImage2D(target, 0, GL_R8, _size.width(), _size.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                            data.constData());
            // GL_R8 alone samples as (r, 0, 0, 1); taking green and blue from red makes it (r, r,
            // r, 1).
            f->glTexParameteri(target, GL_TEXTURE_SWIZZLE_G, GL_RED);
            f->glTexParameteri(target, GL_TEXTURE_SWIZZLE_B, GL_RED);
            bytes = data.size();
        } else {
            const QByteArray data = packed(_image, 4);
            f->glTexImage2D(target, 0, _options.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, _size.width(),
                            _size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, data.constData());
            bytes = data.size();
        }
    } else if (_kind == Kind::Array) {
        const int layer_bytes = _size.width() * _size.height() * 4;
        QByteArray data(layer_bytes * _layers, Qt::Uninitialized);
        for (int i = 0; i < _layers; ++i)
            memcpy(data.data() + i * layer_bytes, packed(_array[i], 4).constData(), layer_bytes);
        f->glTexImage3D(target, 0, _options.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, _size.width(), _size.height(),
                        _layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, data.constData());
        bytes = data.size();
    } else {
        static const GLenum full[4] = {GL_R32F, GL_RG32F, GL_RGB32F, GL_RGBA32F};
        static const GLenum halfs[4] = {GL_R16F, GL_RG16F, GL_RGB16F, GL_RGBA16F};
        static const GLenum formats[4] = {GL_RED, GL_RG, GL_RGB, GL_RGBA};
        // The source is 32-bit floats even for a half texture; GL converts them while storing.
        f->glTexImage2D(target, 0, (_half ? halfs : full)[_channels - 1], _size.width(), _size.height(), 0,
                        formats[_channels - 1], GL_FLOAT, _floats.data());
        bytes = qint64(_size.width()) * _size.height() * _channels * (_half ? 2 : 4);
        mipmaps = false;
    }
    const bool linear = _options.filter == Filter::Linear;
    f->glTexParameteri(target, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    // Set explicitly because GL's default minifying filter expects mipmaps, and a texture without
    // them would be incomplete.
    f->glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                       mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                               : (linear ? GL_LINEAR : GL_NEAREST));
    f->glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap_mode(_options.wrap));
    f->glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap_mode(_options.wrap));
    if (mipmaps) {
        f->glGenerateMipmap(target);
        // The smaller levels add 1/4 + 1/16 + ..., about a third: 262144 bytes become 349525.
        bytes = bytes * 4 / 3;
    }
    // Unpack alignment is context state, so GL's default is put back for other uploads.
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    set_gpu_bytes(bytes);
    _dirty = false;
}

void Texture::release_gpu() {
    // Deleting needs a current context; the fields below are reset whether or not there is one.
    if (_handle && Renderer::make_current()) Renderer::gl()->glDeleteTextures(1, &_handle);
    _handle = 0;
    _dirty = true;
    set_gpu_bytes(0);
}
