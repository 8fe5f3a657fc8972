// A small JSON writer for the reports the module gives its host. Numbers
// are written with the shortest text that reads back as the same value;
// values JSON cannot hold (NaN, infinities) are written as null.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kinor {

class JsonWriter {
  public:
    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    // The key of the next value inside an object.
    void key(std::string_view name);

    void value(int v);
    void value(std::uint32_t v);
    void value(std::uint64_t v);  // counts and byte offsets beyond an int
    void value(double v);
    void value(float v);
    void value(bool v);
    void value(std::string_view v);
    void value(const char* v) { value(std::string_view(v)); }
    void null();

    template <class T>
    void array(std::span<const T> values) {
        begin_array();
        for (const T& v : values) value(v);
        end_array();
    }
    // key + value in one call.
    template <class T>
    void field(std::string_view name, const T& v) {
        key(name);
        value(v);
    }

    const std::string& text() const { return out_; }

  private:
    void separate();
    std::string out_;
    std::vector<bool> first_in_level_;
    bool after_key_ = false;
};

}  // namespace kinor
