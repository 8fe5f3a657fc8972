/*
 * Stores and reads clipboard data through Qt's MIME objects. Writing builds a fresh object from
 * what the clipboard already holds, adds the new format and hands the whole back, so text and a
 * bitmap can be offered together; emptying first is what drops older content. A bitmap is stored
 * as its raw bytes and, when it can be decoded, also as an image, but reading uses only the raw
 * bytes.
 */
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>

namespace platform::qt {

namespace {

constexpr const char* dib_mime_type = "application/x-kinor-dib";

// Copying through memcpy avoids an unaligned read, since the byte pointer has no alignment
// guarantee; the caller must ensure four readable bytes.
std::int32_t read_i32(const std::uint8_t* p) {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
std::uint16_t read_u16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// What the current clipboard holds, copied (the system owns the original).
QMimeData* copy_of_current() {
    auto* copy = new QMimeData;
    // With no current data the copy is simply empty; the caller owns it either way.
    if (const QMimeData* current = QGuiApplication::clipboard()->mimeData())
        for (const QString& format : current->formats())
            copy->setData(format, current->data(format));
    return copy;
}

}  // namespace

QImage image_from_dib(const std::vector<std::uint8_t>& dib) {
    constexpr std::size_t header_size = 40;
    if (dib.size() < header_size || read_i32(dib.data()) != 40) return {};
    const std::int32_t width = read_i32(dib.data() + 4);
    const std::int32_t height = read_i32(dib.data() + 8);
    const std::uint16_t bits = read_u16(dib.data() + 14);
    const std::int32_t compression = read_i32(dib.data() + 16);
    // A negative height, which marks top-down rows, is refused here too, so the row arithmetic
    // below sees only positive sizes.
    if (width <= 0 || height <= 0 || width > 65536 || height > 65536 || compression != 0 ||
        (bits != 24 && bits != 32))
        return {};
    const std::size_t bytes_per_pixel = bits / 8u;
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits take 9 bytes, so (9 + 3) &
    // ~3 gives 12.
    const std::size_t stride =
        (static_cast<std::size_t>(width) * bytes_per_pixel + 3) & ~std::size_t{3};
    if (dib.size() < header_size + stride * static_cast<std::size_t>(height)) return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // The last stored row is the top of the picture, so y = 0 reads row height - 1.
        const std::uint8_t* row =
            dib.data() + header_size + stride * static_cast<std::size_t>(height - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* px = row + static_cast<std::size_t>(x) * bytes_per_pixel;
            // Pixels are stored blue, green, red; a fourth byte is ignored.
            out[x] = qRgb(px[2], px[1], px[0]);
        }
    }
    return image;
}

bool QtClipboard::open_and_empty() {
    QGuiApplication::clipboard()->clear();
    return true;
}

bool QtClipboard::set(ClipboardFormat format, std::vector<std::uint8_t> bytes) {
    QMimeData* data = copy_of_current();
    if (format == ClipboardFormat::text) {
        data->setText(QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<qsizetype>(bytes.size())));
    } else {
        const QImage image = image_from_dib(bytes);
        // Undecodable bytes add no image, yet are still stored below for an exact read back.
        if (!image.isNull()) data->setImageData(image);
        data->setData(dib_mime_type, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<qsizetype>(bytes.size())));
    }
    // The clipboard takes ownership of the object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

std::optional<std::vector<std::uint8_t>> QtClipboard::get(ClipboardFormat format) const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr) return std::nullopt;
    QByteArray bytes;
    if (format == ClipboardFormat::text) {
        if (!data->hasText()) return std::nullopt;
        bytes = data->text().toUtf8();
    } else {
        if (!data->hasFormat(dib_mime_type)) return std::nullopt;
        bytes = data->data(dib_mime_type);
    }
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace platform::qt
