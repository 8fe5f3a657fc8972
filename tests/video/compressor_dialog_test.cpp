#include "platform/compressor_dialog.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"

namespace {

TEST(HeadlessCompressorDialog, AnswersFromItsQueueAndCancelsWithoutAnAnswer) {
    auto& backend = platform::headless::install_headless_backend();
    const platform::CompressorDialogRequest request{
        nullptr, {"Full Frames (Uncompressed)", "Motion JPEG"}, 90};
    backend.queue_compressor_dialog_answer(platform::CompressorChoice{"Motion JPEG", 75});
    backend.queue_compressor_dialog_answer(std::nullopt);

    const auto first = platform::run_compressor_dialog(request);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->compressor, "Motion JPEG");
    EXPECT_EQ(first->quality, 75);
    EXPECT_FALSE(platform::run_compressor_dialog(request)) << "queued cancel";
    EXPECT_FALSE(platform::run_compressor_dialog(request)) << "nothing queued";

    ASSERT_EQ(backend.compressor_dialogs().size(), 3u);
    EXPECT_EQ(backend.compressor_dialogs()[0].request.compressors, request.compressors);
    platform::install_backend(nullptr);
}

}  // namespace
