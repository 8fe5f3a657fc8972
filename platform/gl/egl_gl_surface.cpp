// Headless GL surface: a surfaceless EGL display on Mesa, a desktop-GL
// compatibility context per surface, and two framebuffer objects (back and
// front) of the surface's size that a swap exchanges. The front buffer can be
// read on a thread of its own while the next picture is drawn; the surface
// then draws into a ring of three buffers. There is no fallback to another
// EGL platform: without surfaceless support no surface is made.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/gl/framebuffer_functions.h"
#include "platform/gl/front_buffer_reader.h"
#include "platform/gl_surface.h"

namespace platform {
namespace {

// One EGL display for all surfaces of the process, initialised by the first
// surface and kept until the process ends: terminating it would unload the
// driver, and making the next surface would load it again.
class SharedDisplay {
  public:
    static EGLDisplay acquire(std::string* error) {
        std::lock_guard lock(mutex_);
        if (display_ == EGL_NO_DISPLAY) {
            const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
            if (!client || !has_extension(client, "EGL_MESA_platform_surfaceless")) {
                set(error, "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
                return EGL_NO_DISPLAY;
            }
            auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
                eglGetProcAddress("eglGetPlatformDisplayEXT"));
            if (!get_platform_display) {
                set(error, "eglGetPlatformDisplayEXT is missing");
                return EGL_NO_DISPLAY;
            }
            EGLDisplay display =
                get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            EGLint major = 0, minor = 0;
            if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
                set(error, "the surfaceless EGL display could not be initialised");
                return EGL_NO_DISPLAY;
            }
            const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
            if (!extensions || !has_extension(extensions, "EGL_KHR_surfaceless_context")) {
                eglTerminate(display);
                set(error, "the EGL display cannot make a context current without a surface");
                return EGL_NO_DISPLAY;
            }
            display_ = display;
        }
        ++users_;
        return display_;
    }

    static void release() {
        std::lock_guard lock(mutex_);
        if (users_ > 0 && --users_ == 0) eglReleaseThread();
    }

  private:
    static bool has_extension(const char* list, const std::string& name) {
        const std::string all = std::string(" ") + list + " ";
        return all.find(" " + name + " ") != std::string::npos;
    }
    static void set(std::string* error, const char* text) {
        if (error) *error = text;
    }

    static inline std::mutex mutex_;
    static inline int users_ = 0;
    static inline EGLDisplay display_ = EGL_NO_DISPLAY;
};

int config_attribute(EGLDisplay display, EGLConfig config, EGLint attribute) {
    EGLint value = 0;
    eglGetConfigAttrib(display, config, attribute, &value);
    return value;
}

PixelFormatDescription describe_config(EGLDisplay display, EGLConfig config) {
    PixelFormatDescription format;
    format.id = config_attribute(display, config, EGL_CONFIG_ID);
    format.rgba = config_attribute(display, config, EGL_COLOR_BUFFER_TYPE) == EGL_RGB_BUFFER;
    format.double_buffer = true;  // every surface has a back and a front buffer
    format.red_bits = config_attribute(display, config, EGL_RED_SIZE);
    format.green_bits = config_attribute(display, config, EGL_GREEN_SIZE);
    format.blue_bits = config_attribute(display, config, EGL_BLUE_SIZE);
    format.alpha_bits = config_attribute(display, config, EGL_ALPHA_SIZE);
    // Pixel values are read back as R, G, B, A from the lowest bits upwards.
    format.red_shift = 0;
    format.green_shift = format.red_bits;
    format.blue_shift = format.green_shift + format.green_bits;
    format.alpha_shift = format.blue_shift + format.blue_bits;
    format.color_bits = format.red_bits + format.green_bits + format.blue_bits + format.alpha_bits;
    format.depth_bits = config_attribute(display, config, EGL_DEPTH_SIZE);
    format.stencil_bits = config_attribute(display, config, EGL_STENCIL_SIZE);
    return format;
}

// Distance of a format from the request; 0 is an exact match. Colour
// matters most, then depth; stencil bits nobody asked for cost a little.
int format_distance(const PixelFormatDescription& format, const PixelFormatRequest& request) {
    if (format.rgba != request.rgba) return 1 << 20;
    const int channel = request.color_bits / 4;
    int distance = 0;
    for (int bits : {format.red_bits, format.green_bits, format.blue_bits, format.alpha_bits}) {
        distance += 64 * std::abs(bits - channel);
    }
    distance += 8 * std::abs(format.depth_bits - request.depth_bits);
    distance += format.stencil_bits;
    return distance;
}

GLenum color_storage_for(const PixelFormatDescription& format) {
    if (format.red_bits == 10) return GL_RGB10_A2;
    if (format.red_bits == 5) return GL_RGB565;
    return format.alpha_bits > 0 ? GL_RGBA8 : GL_RGB8;
}

GLenum depth_storage_for(const PixelFormatDescription& format) {
    if (format.depth_bits >= 32) return GL_DEPTH_COMPONENT32;
    if (format.depth_bits >= 24) {
        return format.stencil_bits > 0 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    }
    if (format.depth_bits > 0) return GL_DEPTH_COMPONENT16;
    return 0;
}

class EglGlSurface final : public GlSurface {
  public:
    EglGlSurface(EGLDisplay display, int width, int height) : display_(display) {
        resize(width, height);
    }

    ~EglGlSurface() override {
        delete_context();
        SharedDisplay::release();
    }

    std::optional<PixelFormatDescription> choose_pixel_format(
        const PixelFormatRequest& request) override {
        // No surface type: the surface draws into its own framebuffers.
        const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0,
                                     EGL_NONE};
        EGLint count = 0;
        if (!eglGetConfigs(display_, nullptr, 0, &count) || count <= 0) return std::nullopt;
        std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
        if (!eglChooseConfig(display_, attributes, configs.data(), count, &count)) {
            return std::nullopt;
        }
        std::optional<PixelFormatDescription> best;
        int best_distance = 0;
        for (int i = 0; i < count; ++i) {
            const PixelFormatDescription format = describe_config(display_, configs[i]);
            const int distance = format_distance(format, request);
            if (!best || distance < best_distance) {
                best = format;
                best_distance = distance;
            }
        }
        return best;
    }

    bool set_pixel_format(const PixelFormatDescription& format) override {
        EGLConfig config = config_by_id(format.id);
        if (!config) return false;
        config_ = config;
        format_ = describe_config(display_, config);
        return true;
    }

    std::optional<PixelFormatDescription> pixel_format() const override { return format_; }

    bool create_context() override {
        delete_context();
        if (!config_) {
            // No format was set: draw with the closest one to the usual request.
            const auto fallback = choose_pixel_format(PixelFormatRequest{});
            if (!fallback || !set_pixel_format(*fallback)) return false;
        }
        if (!eglBindAPI(EGL_OPENGL_API)) return false;
        const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
        context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, attributes);
        if (context_ == EGL_NO_CONTEXT) return false;
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) || !fbo_.load()) {
            delete_context();
            return false;
        }
        find_largest_size();
        if (!allocate_buffers()) {
            delete_context();
            return false;
        }
        return true;
    }

    void delete_context() override {
        if (context_ == EGL_NO_CONTEXT) return;
        // The reading context shares this one's objects: it goes first.
        reader_.reset();
        reader_unavailable_ = false;
        buffer_count_ = 2;
        if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            release_buffers();
        }
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        context_ = EGL_NO_CONTEXT;
    }

    bool has_context() const override { return context_ != EGL_NO_CONTEXT; }

    bool make_current() override {
        if (context_ == EGL_NO_CONTEXT) return false;
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return false;
        fbo_.bind_framebuffer(GL_FRAMEBUFFER, buffers_[back_].framebuffer);
        return true;
    }

    void release_current() override {
        if (context_ != EGL_NO_CONTEXT && eglGetCurrentContext() == context_) {
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
    }

    void resize(int width, int height) override {
        width_ = std::max(1, width);
        height_ = std::max(1, height);
        if (context_ == EGL_NO_CONTEXT) return;
        const EGLContext previous = eglGetCurrentContext();
        if (!make_current()) return;
        release_buffers();
        if (!allocate_buffers()) delete_context();
        restore_current(previous);
    }

    int width() const override { return width_; }
    int height() const override { return height_; }

    void swap_buffers() override {
        if (context_ == EGL_NO_CONTEXT || eglGetCurrentContext() != context_) return;
        // The rasteriser starts on this picture now.
        glFlush();
        back_ = (back_ + 1) % buffer_count_;
        // The buffer drawn into next may still be read on the side.
        if (reader_) reader_->wait_for(buffers_[back_].read_ticket);
        fbo_.bind_framebuffer(GL_FRAMEBUFFER, buffers_[back_].framebuffer);
    }

    bool read_front_rgba(std::vector<std::uint8_t>& pixels) override {
        if (context_ == EGL_NO_CONTEXT) return false;
        const EGLContext previous = eglGetCurrentContext();
        if (!make_current()) return false;
        // Two contexts reading one buffer at once can break the driver: a
        // read on the side of this buffer ends first.
        if (reader_) reader_->wait_for(buffers_[front()].read_ticket);
        pixels.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
        fbo_.bind_framebuffer(GL_READ_FRAMEBUFFER, buffers_[front()].framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        fbo_.bind_framebuffer(GL_FRAMEBUFFER, buffers_[back_].framebuffer);
        restore_current(previous);
        return true;
    }

    std::shared_future<bool> begin_front_read(int width, int height, std::uint8_t* into) override {
        if (context_ == EGL_NO_CONTEXT || eglGetCurrentContext() != context_ || width <= 0 ||
            height <= 0 || width > width_ || height > height_ || into == nullptr) {
            return finished_read(false);
        }
        if (!reader_ && !reader_unavailable_) {
            reader_ = std::make_unique<FrontBufferReader>(display_, config_, context_);
            if (!reader_->started()) {
                reader_.reset();
                reader_unavailable_ = true;
            } else {
                add_third_buffer();
            }
        }
        if (reader_) {
            Buffer& front_buffer = buffers_[front()];
            return reader_->read(front_buffer.color, width, height, into, front_buffer.read_ticket);
        }
        // No reading thread: read here and now.
        fbo_.bind_framebuffer(GL_READ_FRAMEBUFFER, buffers_[front()].framebuffer);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, into);
        glPopClientAttrib();
        fbo_.bind_framebuffer(GL_FRAMEBUFFER, buffers_[back_].framebuffer);
        return finished_read(true);
    }

    std::string renderer_name() const override {
        if (context_ == EGL_NO_CONTEXT || eglGetCurrentContext() != context_) return {};
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        return name ? name : "";
    }

    SurfaceSizeRefusal size_refusal() const override { return size_refusal_; }
    std::array<int, 2> largest_size() const override { return largest_; }

  private:
    struct Buffer {
        GLuint framebuffer = 0;
        GLuint color = 0;
        GLuint depth = 0;
        long long read_ticket = 0;  // the side read of this buffer, if any
    };

    EGLConfig config_by_id(int id) const {
        const EGLint attributes[] = {EGL_CONFIG_ID, id, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display_, attributes, &config, 1, &count) || count != 1) {
            return nullptr;
        }
        if (!(config_attribute(display_, config, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT)) {
            return nullptr;
        }
        return config;
    }

    // The largest buffers the driver draws into: its renderbuffers' and its
    // viewport's limits; the context must be current.
    void find_largest_size() {
        GLint renderbuffer = 0;
        GLint viewport[2] = {0, 0};
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
        if (renderbuffer > 0 && viewport[0] > 0 && viewport[1] > 0)
            largest_ = {std::min(renderbuffer, viewport[0]), std::min(renderbuffer, viewport[1])};
    }

    // Back and front buffers of the chosen format at the current size; the
    // context must be current. A size beyond the driver's largest is not
    // asked for (a driver may take it and fail in its drawing).
    bool allocate_buffers() {
        size_refusal_ = SurfaceSizeRefusal::none;
        if (largest_[0] > 0 && (width_ > largest_[0] || height_ > largest_[1])) {
            size_refusal_ = SurfaceSizeRefusal::beyond_driver;
            return false;
        }
        while (glGetError() != GL_NO_ERROR) {
        }
        for (int b = 0; b < buffer_count_; ++b)
            if (!allocate_buffer(buffers_[b])) return false;
        back_ = 0;
        fbo_.bind_framebuffer(GL_FRAMEBUFFER, buffers_[back_].framebuffer);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glViewport(0, 0, width_, height_);
        return true;
    }

    // While the front buffer is read on the side, the next picture goes into
    // a third buffer, so a swap need not wait for the read. The ring keeps
    // its order: the new buffer is the one drawn into after the next swap.
    void add_third_buffer() {
        if (buffer_count_ == 3) return;
        if (!allocate_buffer(buffers_[2])) {
            delete_buffer(buffers_[2]);  // two buffers do; a swap then waits for the read
        } else {
            if (back_ == 0) std::swap(buffers_[1], buffers_[2]);
            buffer_count_ = 3;
        }
        fbo_.bind_framebuffer(GL_FRAMEBUFFER, buffers_[back_].framebuffer);
    }

    int front() const { return (back_ + buffer_count_ - 1) % buffer_count_; }

    // One buffer's framebuffer object with its colour and depth renderbuffers
    // of the surface's size; the context must be current.
    bool allocate_buffer(Buffer& buffer) {
        const GLenum color_storage = color_storage_for(*format_);
        const GLenum depth_storage = depth_storage_for(*format_);
        fbo_.gen_framebuffers(1, &buffer.framebuffer);
        fbo_.bind_framebuffer(GL_FRAMEBUFFER, buffer.framebuffer);
        fbo_.gen_renderbuffers(1, &buffer.color);
        fbo_.bind_renderbuffer(GL_RENDERBUFFER, buffer.color);
        fbo_.renderbuffer_storage(GL_RENDERBUFFER, color_storage, width_, height_);
        fbo_.framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      buffer.color);
        if (depth_storage != 0) {
            fbo_.gen_renderbuffers(1, &buffer.depth);
            fbo_.bind_renderbuffer(GL_RENDERBUFFER, buffer.depth);
            fbo_.renderbuffer_storage(GL_RENDERBUFFER, depth_storage, width_, height_);
            const GLenum attachment = depth_storage == GL_DEPTH24_STENCIL8
                                          ? GL_DEPTH_STENCIL_ATTACHMENT
                                          : GL_DEPTH_ATTACHMENT;
            fbo_.framebuffer_renderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER,
                                          buffer.depth);
        }
        // The driver says GL_OUT_OF_MEMORY where it had no room for them.
        if (glGetError() == GL_OUT_OF_MEMORY) {
            size_refusal_ = SurfaceSizeRefusal::out_of_memory;
            return false;
        }
        if (fbo_.check_framebuffer_status(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            return false;
        }
        return true;
    }

    void release_buffers() {
        if (reader_) reader_->wait_idle();
        fbo_.bind_framebuffer(GL_FRAMEBUFFER, 0);
        for (Buffer& buffer : buffers_) delete_buffer(buffer);
    }

    void delete_buffer(Buffer& buffer) {
        if (buffer.framebuffer) fbo_.delete_framebuffers(1, &buffer.framebuffer);
        if (buffer.color) fbo_.delete_renderbuffers(1, &buffer.color);
        if (buffer.depth) fbo_.delete_renderbuffers(1, &buffer.depth);
        buffer = Buffer{};
    }

    void restore_current(EGLContext previous) {
        if (previous == context_ || previous == EGL_NO_CONTEXT) return;
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, previous);
    }

    EGLDisplay display_;
    EGLConfig config_ = nullptr;
    std::optional<PixelFormatDescription> format_;
    EGLContext context_ = EGL_NO_CONTEXT;
    FramebufferFunctions fbo_;
    Buffer buffers_[3];
    int buffer_count_ = 2;  // three while the front is read on the side
    int back_ = 0;
    std::unique_ptr<FrontBufferReader> reader_;  // made at the first read on the side
    bool reader_unavailable_ = false;
    int width_ = 1;
    int height_ = 1;
    SurfaceSizeRefusal size_refusal_ = SurfaceSizeRefusal::none;
    std::array<int, 2> largest_{0, 0};
};

}  // namespace

std::unique_ptr<GlSurface> create_gl_surface(int width, int height, std::string* error) {
    EGLDisplay display = SharedDisplay::acquire(error);
    if (display == EGL_NO_DISPLAY) return nullptr;
    return std::make_unique<EglGlSurface>(display, width, height);
}

void* gl_function_address(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace platform
