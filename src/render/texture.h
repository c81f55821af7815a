#pragma once
// A texture of the renderer: a 2D picture in 8 bits a channel, a 2D float image (32-bit floats are
// never filtered: shaders read them with texelFetch; half floats filter), or a 2D array of
// pictures of one size. The data stays on the processor side and is uploaded on first use (and
// again after the GL objects were released); `set_image` replaces it and emits `changed`.
//
// Shared through std::shared_ptr by materials and caches; lives as long as its last holder.
// Main thread only (noise textures receive their picture from a worker through the main thread).
#include "gpu_resource.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <memory>
#include <vector>

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Repeat, Clamp, Mirror };

struct TextureOptions {
    // Colour pictures are stored in sRGB and read back linear by the shaders.
    bool srgb = false;
    bool mipmaps = true;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
};

class Texture : public QObject, public GpuResource {
    Q_OBJECT
public:
    using Filter = TextureFilter;
    using Wrap = TextureWrap;
    using Options = TextureOptions;
    enum class Kind { Image, Float, Array };

    // A picture; single-channel pictures (Format_Grayscale8, Format_Alpha8) stay single-channel
    // and read as grey. Null for a null picture.
    static std::shared_ptr<Texture> from_image(const QImage& image, Options options = {});
    // `channels` (1 to 4) floats a texel, row by row from the top; `half` stores 16-bit floats.
    static std::shared_ptr<Texture> from_floats(int width, int height, int channels, std::vector<float> data,
                                                bool half = false, Options options = {});
    // Layers in order; pictures of another size are scaled to the first one's size.
    static std::shared_ptr<Texture> array_from_images(const QList<QImage>& layers, Options options = {});
    // A picture of the resource tree, cached by path and options; null when missing.
    static std::shared_ptr<Texture> load(const QString& path, Options options = {});

    ~Texture() override;

    Kind kind() const { return _kind; }
    QSize size() const { return _size; }
    int layers() const { return _layers; }
    Options options() const { return _options; }
    // False while a texture has no data yet (a noise texture being made).
    bool ready() const { return !_size.isEmpty(); }
    // The picture of an image texture (null for the other kinds).
    QImage image() const { return _image; }
    void set_image(const QImage& image);

    // Renderer side: the GL target and the texture name, uploading first; 0 when not ready.
    unsigned gl_target() const;
    unsigned handle();
    void release_gpu() override;

signals:
    void changed();

protected:
    explicit Texture(Options options);

private:
    void upload();

    Kind _kind = Kind::Image;
    Options _options;
    QSize _size;
    int _layers = 1;
    QImage _image;
    QList<QImage> _array;
    std::vector<float> _floats;
    int _channels = 4;
    bool _half = false;
    unsigned _handle = 0;
    bool _dirty = true;
};

using TexturePtr = std::shared_ptr<Texture>;
