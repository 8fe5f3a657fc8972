// The Qt backend's choosers: the compression options dialog and the colour
// dialog, each answered on screen from the event loop.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialog>
#include <QListWidget>
#include <QSpinBox>

#include "platform/color_dialog.h"
#include "platform/compressor_dialog.h"
#include "platform/deferred_delete.h"
#include "platform/qt/qt_backend.h"
#include "qt_modal_answer.h"
#include "qt_test_app.h"

namespace {

// Installs the Qt backend for each test and removes it afterwards. The chooser calls do not return
// until their dialog has closed, so a test that expects a dialog arms its answerer first; the
// answerer's timer then fires in the dialog's own event loop.
class QtChoosers : public ::testing::Test {
  protected:
    void SetUp() override {
        qt_test::ensure_application();
        platform::qt::install_qt_backend();
    }
    void TearDown() override {
        // Destroyed objects are collected while the Qt backend is still installed; the backend
        // goes last.
        platform::collect_destroyed_objects();
        platform::install_backend(nullptr);
    }
    const platform::CompressorDialogRequest offer{
        nullptr, {"Full Frames (Uncompressed)", "Motion JPEG"}, 60};
};

TEST_F(QtChoosers, CompressorDialogShowsTheOfferAndReturnsTheChoice) {
    QStringList shown;
    // Neither start value equals what is expected below (0 and 60), so an answerer that never ran
    // fails the checks.
    int shown_row = -1, shown_quality = 0;
    qt_test::answer_next_modal<QDialog>([&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("compressors");
        auto* quality = dialog.findChild<QSpinBox*>("quality");
        ASSERT_NE(list, nullptr);
        ASSERT_NE(quality, nullptr);
        for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
        shown_row = list->currentRow();
        shown_quality = quality->value();
        // Row and quality both move away from the offer, so a call that merely handed back its
        // defaults would be caught.
        list->setCurrentRow(1);
        quality->setValue(75);
        dialog.accept();
    });
    const auto choice = platform::run_compressor_dialog(offer);
    EXPECT_EQ(shown, (QStringList{"Full Frames (Uncompressed)", "Motion JPEG"}));
    EXPECT_EQ(shown_row, 0);
    EXPECT_EQ(shown_quality, 60);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->compressor, "Motion JPEG");
    EXPECT_EQ(choice->quality, 75);
}

TEST_F(QtChoosers, CompressorDialogCancelledOrWithNothingOfferedGivesNoChoice) {
    qt_test::answer_next_modal<QDialog>([](QDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(platform::run_compressor_dialog(offer).has_value());
    // Nothing offered: no dialog comes up (the answerer above is used up).
    EXPECT_FALSE(platform::run_compressor_dialog({nullptr, {}, 90}).has_value());
}

TEST_F(QtChoosers, CompressorDialogClampsAnOutOfRangeDefaultQuality) {
    int shown_quality = 0;
    // The dialog is accepted untouched, so the 100 that comes back is the clamped value and not
    // something typed by the test.
    qt_test::answer_next_modal<QDialog>([&](QDialog& dialog) {
        shown_quality = dialog.findChild<QSpinBox*>("quality")->value();
        dialog.accept();
    });
    const auto choice = platform::run_compressor_dialog({nullptr, {"Motion JPEG"}, 250});
    EXPECT_EQ(shown_quality, 100);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->quality, 100);
}

TEST_F(QtChoosers, ColorDialogStartsAtTheInitialColourAndReturnsBlueGreenRed) {
    // The integers hold a colour as 0x00BBGGRR with red in the low byte, while QColor takes red,
    // green, blue.
    struct Row {
        std::uint32_t initial;
        QColor expected_shown;
        QColor picked;
        std::uint32_t expected;
    };
    // The second row has three different bytes in each colour, so any swapped pair shows:
    // 0x00336699 splits into red 0x99, green 0x66, blue 0x33, and the picked 0x12, 0x34, 0x56
    // comes back as 0x00563412.
    const Row rows[] = {
        {0x000000FF, QColor(255, 0, 0), QColor(0, 0, 255), 0x00FF0000},
        {0x00336699, QColor(0x99, 0x66, 0x33), QColor(0x12, 0x34, 0x56), 0x00563412},
        {0x00FFFFFF, QColor(255, 255, 255), QColor(0, 0, 0), 0x00000000},
    };
    for (const Row& row : rows) {
        QColor shown;
        qt_test::answer_next_modal<QColorDialog>([&](QColorDialog& dialog) {
            // Read before the pick below overwrites it.
            shown = dialog.currentColor();
            dialog.setCurrentColor(row.picked);
            dialog.accept();
        });
        const auto chosen = platform::run_color_dialog({nullptr, row.initial});
        EXPECT_EQ(shown, row.expected_shown) << std::hex << row.initial;
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, row.expected) << std::hex << row.initial;
    }
}

TEST_F(QtChoosers, ColorDialogCancelledGivesNoColour) {
    qt_test::answer_next_modal<QColorDialog>([](QColorDialog& dialog) {
        // The colour is changed before the cancel, so neither the new green nor the initial colour
        // may leak out as a result.
        dialog.setCurrentColor(Qt::green);
        dialog.reject();
    });
    EXPECT_FALSE(platform::run_color_dialog({nullptr, 0x00123456}).has_value());
}

TEST_F(QtChoosers, UnattendedBackendCancelsBothChoosersUnseen) {
    // The cast to a reference throws if the installed backend is not the Qt one, so the test
    // cannot go on with a wrong backend.
    auto& qt = dynamic_cast<platform::qt::QtBackend&>(platform::backend());
    qt.set_choice_dialogs_shown(false);
    // Were a dialog to appear after all, the refuser would close it and the count below would
    // tell, where an unanswered one would block the test.
    qt_test::ModalRefuser refuser;
    EXPECT_FALSE(platform::run_compressor_dialog(offer).has_value());
    EXPECT_FALSE(platform::run_color_dialog({nullptr, 0x00123456}).has_value());
    EXPECT_EQ(refuser.refused(), 0);

    // Shown again once allowed (the refuser cancels it).
    qt.set_choice_dialogs_shown(true);
    EXPECT_FALSE(platform::run_color_dialog({nullptr, 0x00123456}).has_value());
    // The count starts from the zero checked above, so this one dialog accounts for all of it.
    EXPECT_EQ(refuser.refused(), 1);
}

}  // namespace
