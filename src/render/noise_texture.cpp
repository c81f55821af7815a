/*
 * Renders the fractal noise on a pool thread and hands the image back through a queued call on the
 * main thread. A shared Job links both sides: the worker reads its settings, while its owner
 * pointer tells the queued call whether the texture still exists.
 */
#include "noise_texture.h"

#include <QCoreApplication>
#include <QThreadPool>

struct NoiseTexture::Job {
    NoiseParams params;
    // Read and written on the main thread only: the texture waiting for this job, or null.
    NoiseTexture* owner = nullptr;
};

NoiseTexture::NoiseTexture(const NoiseParams& params, Options options) : Texture(options), _params(params) {}

std::shared_ptr<NoiseTexture> NoiseTexture::create(const NoiseParams& params) {
    Options options;
    options.mipmaps = params.mipmaps;
    std::shared_ptr<NoiseTexture> texture(new NoiseTexture(params, options));
    auto job = std::make_shared<Job>();
    job->params = params;
    job->owner = texture.get();
    texture->_job = job;
    QThreadPool::globalInstance()->start([job] {
        QImage image = FractalNoise::image(job->params);
        const Qt::HANDLE thread = QThread::currentThreadId();
        // Queued to the thread that also clears owner, so the check and the use cannot be split by
        // the destructor.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [job, image, thread] {
                if (job->owner) job->owner->finish(image, thread);
            },
            Qt::QueuedConnection);
    });
    return texture;
}

NoiseTexture::~NoiseTexture() {
    if (_job) _job->owner = nullptr;
}

void NoiseTexture::finish(const QImage& image, Qt::HANDLE thread) {
    // With the job gone, the destructor has nothing left to detach.
    _job.reset();
    _made_on = thread;
    set_image(image);
}
