#include "video/animation_writer.h"

#include <dlfcn.h>
#include <zlib.h>

#include <mutex>

namespace kinor {

namespace {

constexpr const char* media_library_name = "libkinor_media.so";

using MakeWriter = AnimationWriter* (*)(int format);
using LibraryVersions = const char* (*)();

struct MediaLibrary {
    MakeWriter make_writer = nullptr;
    LibraryVersions library_versions = nullptr;
    std::string error;  // why it could not be loaded
};

// Loaded once and kept for the life of the process: FFmpeg's libraries keep
// what they allocate until the process ends.
const MediaLibrary& media_library() {
    static MediaLibrary library;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        const std::string path = own_folder() + media_library_name;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (handle == nullptr) {
            const char* why = dlerror();
            library.error = std::string("the clip encoders cannot be loaded (") +
                            (why != nullptr ? why : path.c_str()) + ")";
            return;
        }
        library.make_writer =
            reinterpret_cast<MakeWriter>(dlsym(handle, "kinor_media_make_writer"));
        library.library_versions =
            reinterpret_cast<LibraryVersions>(dlsym(handle, "kinor_media_library_versions"));
        if (library.make_writer == nullptr || library.library_versions == nullptr) {
            library.make_writer = nullptr;
            library.error = path + " is not the module's clip encoder library";
        }
    });
    return library;
}

// Stands in for the writers when their library is missing: every call fails
// with the reason.
class MissingWriter final : public AnimationWriter {
  public:
    explicit MissingWriter(const std::string& reason) { error_ = reason; }
    bool open(const std::string&, int, int, int) override { return false; }
    bool add(const BgrPicture&) override { return false; }
    bool finish() override { return false; }
    int encoded_width() const override { return 0; }
    int encoded_height() const override { return 0; }
};

}  // namespace

std::optional<AnimationFormat> animation_format_named(std::string_view name) {
    if (name == "gif") return AnimationFormat::gif;
    if (name == "mp4") return AnimationFormat::mp4;
    return std::nullopt;
}

const char* animation_format_extension(AnimationFormat format) {
    return format == AnimationFormat::gif ? "gif" : "mp4";
}

std::string picture_library_versions() {
    std::string text = std::string("zlib ") + zlibVersion() + "\n";
    const MediaLibrary& media = media_library();
    text += media.library_versions != nullptr ? media.library_versions() : media.error + "\n";
    return text;
}

std::unique_ptr<AnimationWriter> make_animation_writer(AnimationFormat format) {
    const MediaLibrary& media = media_library();
    if (media.make_writer == nullptr) return std::make_unique<MissingWriter>(media.error);
    AnimationWriter* writer = media.make_writer(format == AnimationFormat::gif ? 0 : 1);
    if (writer == nullptr) return std::make_unique<MissingWriter>("out of memory");
    return std::unique_ptr<AnimationWriter>(writer);
}

std::string own_folder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&make_animation_writer), &info) == 0 ||
        info.dli_fname == nullptr)
        return {};
    const std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace kinor
