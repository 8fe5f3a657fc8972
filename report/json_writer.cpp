#include "report/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/kinor_assert.h"

namespace kinor {

void JsonWriter::separate() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (!first_in_level_.empty()) {
        if (!first_in_level_.back()) out_ += ',';
        first_in_level_.back() = false;
    }
}

void JsonWriter::begin_object() {
    separate();
    out_ += '{';
    first_in_level_.push_back(true);
}

void JsonWriter::end_object() {
    KINOR_ASSERT(!first_in_level_.empty());
    first_in_level_.pop_back();
    out_ += '}';
}

void JsonWriter::begin_array() {
    separate();
    out_ += '[';
    first_in_level_.push_back(true);
}

void JsonWriter::end_array() {
    KINOR_ASSERT(!first_in_level_.empty());
    first_in_level_.pop_back();
    out_ += ']';
}

void JsonWriter::key(std::string_view name) {
    value(name);
    out_ += ':';
    after_key_ = true;
}

namespace {
template <class T>
void append_number(std::string& out, T v) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr);
}
}  // namespace

void JsonWriter::value(int v) {
    separate();
    append_number(out_, v);
}

void JsonWriter::value(std::uint32_t v) {
    separate();
    append_number(out_, v);
}

void JsonWriter::value(std::uint64_t v) {
    separate();
    append_number(out_, v);
}

void JsonWriter::value(double v) {
    separate();
    if (!std::isfinite(v)) {
        out_ += "null";
        return;
    }
    append_number(out_, v);
}

void JsonWriter::value(float v) {
    separate();
    if (!std::isfinite(v)) {
        out_ += "null";
        return;
    }
    append_number(out_, v);
}

void JsonWriter::value(bool v) {
    separate();
    out_ += v ? "true" : "false";
}

void JsonWriter::null() {
    separate();
    out_ += "null";
}

void JsonWriter::value(std::string_view v) {
    separate();
    out_ += '"';
    for (const char c : v) {
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x",
                                  static_cast<unsigned char>(c));
                    out_ += escaped;
                } else {
                    out_ += c;  // UTF-8 passes through
                }
        }
    }
    out_ += '"';
}

}  // namespace kinor
