// A fresh headless backend for each test, removed again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "platform/deferred_delete.h"
#include "platform/geometry.h"
#include "platform/headless/headless_backend.h"

namespace platform {
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ") " << r.width() << "x" << r.height();
}
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }
}  // namespace platform

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override { backend = &platform::headless::install_headless_backend(); }
    void TearDown() override {
        platform::collect_destroyed_objects();
        platform::install_backend(nullptr);
    }
    platform::headless::HeadlessBackend* backend = nullptr;
};
