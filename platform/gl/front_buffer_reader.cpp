#include "platform/gl/front_buffer_reader.h"

#include <GL/glext.h>

#include <system_error>
#include <utility>

#include "platform/gl/framebuffer_functions.h"
#include "platform/gl_surface.h"

namespace platform {
namespace {

// The fence entry points (GL_ARB_sync) beside the framebuffer ones.
struct ReaderFunctions : FramebufferFunctions {
    PFNGLFENCESYNCPROC fence_sync = nullptr;
    PFNGLCLIENTWAITSYNCPROC client_wait_sync = nullptr;
    PFNGLDELETESYNCPROC delete_sync = nullptr;

    bool load() {
        fence_sync = reinterpret_cast<PFNGLFENCESYNCPROC>(eglGetProcAddress("glFenceSync"));
        client_wait_sync =
            reinterpret_cast<PFNGLCLIENTWAITSYNCPROC>(eglGetProcAddress("glClientWaitSync"));
        delete_sync = reinterpret_cast<PFNGLDELETESYNCPROC>(eglGetProcAddress("glDeleteSync"));
        return FramebufferFunctions::load() && fence_sync && client_wait_sync && delete_sync;
    }
};

// Null when the driver lacks any of them.
const ReaderFunctions* functions() {
    static ReaderFunctions f;
    static const bool complete = f.load();
    return complete ? &f : nullptr;
}

// A picture that is not finished after this long is given up (the driver
// is stuck); each wait is one second, so stopping is never held up longer.
constexpr int fence_waits = 10;
constexpr GLuint64 fence_wait_nanoseconds = 1'000'000'000;

}  // namespace

FrontBufferReader::FrontBufferReader(EGLDisplay display, EGLConfig config, EGLContext share)
    : display_(display) {
    if (functions() == nullptr) return;
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    context_ = eglCreateContext(display_, config, share, attributes);
    if (context_ == EGL_NO_CONTEXT) return;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        eglDestroyContext(display_, context_);
        context_ = EGL_NO_CONTEXT;
        return;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return ready_; });
    if (failed_) {
        stopping_ = true;
        lock.unlock();
        changed_.notify_all();
        thread_.join();
        eglDestroyContext(display_, context_);
        context_ = EGL_NO_CONTEXT;
    }
}

FrontBufferReader::~FrontBufferReader() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
}

std::shared_future<bool> FrontBufferReader::read(GLuint color, int width, int height,
                                                 std::uint8_t* into, long long& ticket) {
    const ReaderFunctions& f = *functions();
    GLsync fence = f.fence_sync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    ticket = 0;
    if (fence == nullptr) return finished_read(false);
    // The fence must reach the driver before another context can wait for it.
    glFlush();
    Request request;
    request.color = color;
    request.fence = fence;
    request.width = width;
    request.height = height;
    request.into = into;
    std::shared_future<bool> result = request.result.get_future().share();
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
        ticket = ++asked_;
    }
    changed_.notify_all();
    return result;
}

void FrontBufferReader::wait_for(long long ticket) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return done_ >= ticket; });
}

void FrontBufferReader::wait_idle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return done_ >= asked_; });
}

void FrontBufferReader::run() {
    // The rendering API is a per-thread setting of EGL.
    const bool current = eglBindAPI(EGL_OPENGL_API) &&
                         eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    const ReaderFunctions& f = *functions();
    GLuint framebuffer = 0;
    if (current) {
        f.gen_framebuffers(1, &framebuffer);
        f.bind_framebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }
    {
        std::lock_guard lock(mutex_);
        ready_ = true;
        failed_ = !current || framebuffer == 0;
    }
    changed_.notify_all();
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !requests_.empty() || stopping_; });
            if (requests_.empty()) break;
            request = std::move(requests_.front());
            requests_.pop_front();
        }
        // Every read asked for is served, also when stopping: its buffer and
        // its fence are waiting for it.
        const bool read = !failed_ && serve(request);
        request.result.set_value(read);
        {
            std::lock_guard lock(mutex_);
            ++done_;
        }
        changed_.notify_all();
    }
    if (current) {
        if (framebuffer != 0) f.delete_framebuffers(1, &framebuffer);
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglReleaseThread();
}

bool FrontBufferReader::serve(Request& request) {
    const ReaderFunctions& f = *functions();
    auto fence = static_cast<GLsync>(request.fence);
    GLenum waited = GL_TIMEOUT_EXPIRED;
    for (int i = 0; i < fence_waits && waited == GL_TIMEOUT_EXPIRED; ++i)
        waited = f.client_wait_sync(fence, 0, fence_wait_nanoseconds);
    f.delete_sync(fence);
    if (waited != GL_ALREADY_SIGNALED && waited != GL_CONDITION_SATISFIED) return false;
    f.framebuffer_renderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                               request.color);
    if (f.check_framebuffer_status(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    (void)glGetError();  // an error of an earlier read must not count against this one
    glReadPixels(0, 0, request.width, request.height, GL_RGBA, GL_UNSIGNED_BYTE, request.into);
    const bool read = glGetError() == GL_NO_ERROR;
    // Let go of the renderbuffer: the drawing context may delete it.
    f.framebuffer_renderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    return read;
}

}  // namespace platform
