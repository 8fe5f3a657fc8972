#include "model/whole_file.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "model/address_space.h"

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
    // Asked only when it can fit: a padded file of gigabytes is refused by
    // name rather than taking the memory the model and the drawing need.
    if (!memory_allows(size)) {
        refusal_ = FileRefusal::beyond_memory;
        identity_ = FileIdentity{};
        return false;
    }
    bytes_ = std::make_unique_for_overwrite<char[]>(size);
    // A large file is read in pieces side by side: copying it (and the
    // memory's first touch) then goes at the speed of several cores.
    constexpr std::size_t piece = std::size_t{8} << 20;
    if (size < 2 * piece) {
        size_ = reader.read_at(0, bytes_.get(), size);
        return true;
    }
    const std::size_t pieces = (size + piece - 1) / piece;
    std::vector<std::size_t> read(pieces, 0);
    tbb::parallel_for(std::size_t{0}, pieces, [&](std::size_t k) {
        const std::size_t from = k * piece;
        read[k] = reader.read_at(from, bytes_.get() + from, std::min(piece, size - from));
    });
    // A file cut while it was read holds what came before the first piece
    // that came back short.
    size_ = 0;
    for (std::size_t k = 0; k < pieces; ++k) {
        size_ += read[k];
        if (read[k] < std::min(piece, size - k * piece)) break;
    }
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
