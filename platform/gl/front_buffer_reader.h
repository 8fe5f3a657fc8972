// Reads a presented colour buffer on a thread of its own, through a context
// that shares the drawing context's objects, so the copy into memory runs
// beside the drawing of the next picture. The drawing context puts a fence
// behind the picture; the reader waits for it, then reads.
#pragma once

#include <EGL/egl.h>
#include <GL/gl.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace platform {

class FrontBufferReader {
  public:
    // Makes the reading context and starts its thread; started() is false
    // when either cannot be had (the caller then reads itself).
    FrontBufferReader(EGLDisplay display, EGLConfig config, EGLContext share);
    ~FrontBufferReader();
    FrontBufferReader(const FrontBufferReader&) = delete;
    FrontBufferReader& operator=(const FrontBufferReader&) = delete;

    bool started() const { return thread_.joinable(); }

    // Reads width x height pixels of `color` (a renderbuffer of the shared
    // context) into `into` once the drawing context's commands so far are
    // done. Call with the drawing context current. Reads are done in the
    // order asked; `ticket` numbers this one for wait_for.
    std::shared_future<bool> read(GLuint color, int width, int height, std::uint8_t* into,
                                  long long& ticket);
    // Returns when read `ticket` and all before it are done.
    void wait_for(long long ticket);
    // Returns when no read is in flight.
    void wait_idle();

  private:
    struct Request {
        GLuint color = 0;
        void* fence = nullptr;  // a GLsync of the drawing context
        int width = 0;
        int height = 0;
        std::uint8_t* into = nullptr;
        std::promise<bool> result;
    };

    void run();
    bool serve(Request& request);

    EGLDisplay display_;
    EGLContext context_ = EGL_NO_CONTEXT;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Request> requests_;
    long long asked_ = 0;  // tickets handed out
    long long done_ = 0;   // reads finished
    bool stopping_ = false;
    bool ready_ = false;  // the thread's context is current and set up
    bool failed_ = false;
    std::thread thread_;
};

}  // namespace platform
