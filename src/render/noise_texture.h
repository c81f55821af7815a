#pragma once
// A texture of fractal noise (see FractalNoise) made on a worker thread of the global thread pool:
// it starts at `create`, is not `ready` (shaders see the sampler's fallback) until the picture
// arrives on the main thread, which emits `changed`. Freeing the texture before then drops the
// picture when it comes. See Texture for ownership; main thread only (the worker touches only
// its own copy of the settings).
#include "fractal_noise.h"
#include "texture.h"

#include <QThread>

class NoiseTexture : public Texture {
    Q_OBJECT
public:
    static std::shared_ptr<NoiseTexture> create(const NoiseParams& params);
    ~NoiseTexture() override;

    const NoiseParams& params() const { return _params; }
    // The thread that made the picture (null before it is ready).
    Qt::HANDLE made_on() const { return _made_on; }

private:
    struct Job;
    NoiseTexture(const NoiseParams& params, Options options);
    void finish(const QImage& image, Qt::HANDLE thread);

    NoiseParams _params;
    std::shared_ptr<Job> _job;
    Qt::HANDLE _made_on = nullptr;
};

using NoiseTexturePtr = std::shared_ptr<NoiseTexture>;
