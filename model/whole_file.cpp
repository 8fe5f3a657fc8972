#include "model/whole_file.h"

namespace kinor {

bool WholeFile::open(const std::string& path) {
    close();
    FileReader reader;
    if (!reader.open(path)) {
        refusal_ = reader.refusal();
        return false;
    }
    refusal_ = FileRefusal::none;
    identity_ = reader.identity();
    const auto size = static_cast<std::size_t>(reader.size());
    if (size == 0) return true;
    bytes_ = std::make_unique_for_overwrite<char[]>(size);
    size_ = reader.read_at(0, bytes_.get(), size);
    return true;
}

void WholeFile::close() {
    bytes_.reset();
    size_ = 0;
    identity_ = FileIdentity{};
}

bool file_exists(const std::string& path) {
    FileReader reader;
    return reader.open(path);
}

}  // namespace kinor
