// The Qt backend's services: message boxes (answered by a function or by a
// click), file dialogs from scripted answers, name filters, the clipboard and
// the key translation.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/deferred_delete.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_file_filter.h"
#include "platform/qt/qt_keys.h"
#include "qt_modal_answer.h"
#include "qt_test_app.h"

namespace {

using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageResult;

// Checks the Qt backend mainly through the platform:: functions that callers use, with the fixture
// installing the backend before a test and taking it out afterwards. Message boxes and file
// dialogs are either scripted on the backend, so that no window comes up, or really shown; a shown
// one blocks its caller, so the code that answers it is put on a timer first and runs inside the
// dialog's own event loop. The clipboard and image tests share one small bitmap built by hand. The
// filter, bitmap and key tests call plain conversion functions and do without the fixture.
class QtServices : public ::testing::Test {
  protected:
    void SetUp() override {
        // Widgets can only be made once a QApplication exists, so it comes before the backend.
        qt_test::ensure_application();
        backend = &platform::qt::install_qt_backend();
    }
    void TearDown() override {
        // Collecting runs while the backend is still installed; the null install has to stay last.
        platform::collect_destroyed_objects();
        platform::install_backend(nullptr);
    }
    // Not owned: the address of what install_qt_backend returned in SetUp, and nothing here
    // deletes it.
    platform::qt::QtBackend* backend = nullptr;
};

TEST_F(QtServices, AnswererTakesTheBoxAndItsAnswerIsRecorded) {
    std::vector<platform::MessageBoxRequest> asked;
    // The returned value stands in for a click, so no timer is needed to close a box. `asked` is
    // held by reference and shows what the answerer was given, apart from the backend's own record
    // checked below.
    backend->set_message_box_answerer([&](const platform::MessageBoxRequest& r) {
        asked.push_back(r);
        return std::optional(MessageResult::no);
    });
    EXPECT_EQ(platform::message_box(nullptr, "Save?", "kinor", MessageIcon::question,
                                    MessageButtons::yes_no),
              MessageResult::no);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Save?");
    ASSERT_EQ(backend->message_boxes().size(), 1u);
    EXPECT_EQ(backend->message_boxes()[0].caption, "kinor");
    EXPECT_EQ(backend->message_boxes()[0].icon, MessageIcon::question);
    EXPECT_EQ(backend->message_boxes()[0].answer, MessageResult::no);
}

// Shows a real box and presses one of its buttons from the event loop.
MessageResult click_in_real_box(MessageButtons buttons, QMessageBox::StandardButton press,
                                QString& seen_text) {
    // Armed before the call below, which returns only when the box is answered; the lambda then
    // runs in the box's event loop, while `seen_text` still refers to the caller's string.
    QTimer::singleShot(20, [&seen_text, press] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
                seen_text = box->text();
                // button() gives null for a button the box does not have, so `press` must belong
                // to the set asked for in `buttons`.
                box->button(press)->click();
            }
    });
    return platform::message_box(nullptr, "Continue?", "kinor", MessageIcon::warning, buttons);
}

TEST_F(QtServices, RealBoxReturnsTheButtonPressed) {
    struct Row {
        MessageButtons buttons;
        QMessageBox::StandardButton press;
        MessageResult expected;
    };
    const Row rows[] = {
        {MessageButtons::ok, QMessageBox::Ok, MessageResult::ok},
        {MessageButtons::ok_cancel, QMessageBox::Cancel, MessageResult::cancel},
        {MessageButtons::yes_no, QMessageBox::No, MessageResult::no},
        {MessageButtons::yes_no_cancel, QMessageBox::Yes, MessageResult::yes},
    };
    for (const Row& row : rows) {
        // A new string for each row, so that text left from an earlier box cannot pass for this
        // one's.
        QString seen;
        EXPECT_EQ(click_in_real_box(row.buttons, row.press, seen), row.expected);
        EXPECT_EQ(seen, "Continue?");
    }
}

TEST_F(QtServices, FileDialogTakesScriptedAnswersWithTheDefaultExtension) {
    platform::FileDialogRequest save;
    save.kind = platform::FileDialogKind::save;
    save.default_extension = "bmp";
    // Answers are used in the order queued, one per call: the first has no extension and gets
    // ".bmp", the second keeps its ".png", and the empty one is a cancelled dialog.
    backend->queue_file_dialog_answer("/tmp/picture");
    backend->queue_file_dialog_answer("/tmp/a.b/picture.png");
    backend->queue_file_dialog_answer("/tmp/a.b/picture");
    backend->queue_file_dialog_answer(std::nullopt);
    EXPECT_EQ(platform::run_file_dialog(save), "/tmp/picture.bmp");
    EXPECT_EQ(platform::run_file_dialog(save), "/tmp/a.b/picture.png");
    EXPECT_EQ(platform::run_file_dialog(save),
              "/tmp/a.b/picture.bmp");  // a dot in a folder is no extension
    EXPECT_EQ(platform::run_file_dialog(save), std::nullopt);
    // Without answers and with dialogs not to be shown: cancelled.
    backend->set_file_dialogs_shown(false);
    // The four calls above used up the four answers, so this result comes from the setting alone.
    EXPECT_EQ(platform::run_file_dialog(save), std::nullopt);
}

TEST_F(QtServices, OpenDialogStartsInTheLastFolderAndRemembersTheChosenOne) {
    QTemporaryDir last, chosen;
    {
        // The inner scope closes the file before the dialog looks for it; opening it for writing
        // is enough to create it, empty.
        QFile chosen_file(
            chosen.filePath("beam.mdp"));  // an open dialog takes only a file that is there
        ASSERT_TRUE(chosen_file.open(QIODevice::WriteOnly));
    }
    backend->set_open_folder(last.path().toStdString());
    platform::FileDialogRequest open;
    open.kind = platform::FileDialogKind::open;
    open.initial_name = ".mdp";  // no model yet: no folder of its own
    QString started_in;
    // Must come before run_file_dialog, which blocks. The helper stops after one dialog, so each
    // dialog shown below needs its own call.
    qt_test::answer_next_modal<QFileDialog>([&](QFileDialog& dialog) {
        started_in = dialog.directory().absolutePath();
        dialog.selectFile(chosen.filePath("beam.mdp"));
        // QFileDialog makes accept() protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    EXPECT_EQ(platform::run_file_dialog(open), chosen.filePath("beam.mdp").toStdString());
    EXPECT_EQ(started_in, QDir(last.path()).absolutePath());
    EXPECT_EQ(backend->open_folder(), QDir(chosen.path()).absolutePath().toStdString());
    // A name in an existing folder starts there; a scripted answer is no
    // choice of the user's and leaves the folder as it was.
    open.initial_name = last.filePath("plate.mdp").toStdString();
    qt_test::answer_next_modal<QFileDialog>([&](QFileDialog& dialog) {
        started_in = dialog.directory().absolutePath();
        dialog.reject();
    });
    EXPECT_EQ(platform::run_file_dialog(open), std::nullopt);
    // The remembered folder is `chosen` by now, so starting in `last` shows that the folder of the
    // proposed name goes first.
    EXPECT_EQ(started_in, QDir(last.path()).absolutePath());
    // A name relative to the current folder (a model opened by a relative
    // --model) starts in its own folder with the bare name proposed.
    open.initial_name = QDir::current().relativeFilePath(last.filePath("plate.mdp")).toStdString();
    QStringList proposed;
    qt_test::answer_next_modal<QFileDialog>([&](QFileDialog& dialog) {
        started_in = dialog.directory().absolutePath();
        proposed = dialog.selectedFiles();
        dialog.reject();
    });
    EXPECT_EQ(platform::run_file_dialog(open), std::nullopt);
    EXPECT_EQ(started_in, QDir(last.path()).absolutePath());
    EXPECT_EQ(proposed, QStringList{QDir(last.path()).absoluteFilePath("plate.mdp")});
    backend->queue_file_dialog_answer("/elsewhere/x.mdp");
    EXPECT_EQ(platform::run_file_dialog(open), "/elsewhere/x.mdp");
    // Still the folder of the one accepted dialog: neither the two rejected ones nor the scripted
    // "/elsewhere/x.mdp" moved it.
    EXPECT_EQ(backend->open_folder(), QDir(chosen.path()).absolutePath().toStdString());
}

TEST(QtNameFilters, PairsBecomeQtFilters) {
    using platform::qt::qt_name_filters;
    EXPECT_EQ(qt_name_filters("Mode shape files (*.mdp)|*.mdp|All Files (*.*)|*.*||"),
              (QStringList{"Mode shape files (*.mdp)", "All Files (*.*)"}));
    // The description's own list is not doubled, and becomes Qt's form.
    EXPECT_EQ(qt_name_filters("UFF file (*.uff;*.unv)|*.uff;*.unv|BMP Files (*.bmp)|*.bmp|"),
              (QStringList{"UFF file (*.uff *.unv)", "BMP Files (*.bmp)"}));
    // With no list in the description, one is made from the pattern: "*.bmp;*.dib" is added as
    // "(*.bmp *.dib)".
    EXPECT_EQ(qt_name_filters("Bitmaps|*.bmp;*.dib|"), (QStringList{"Bitmaps (*.bmp *.dib)"}));
    EXPECT_EQ(qt_name_filters(""), QStringList{});
    // A description without a pattern after it makes no pair and is dropped.
    EXPECT_EQ(qt_name_filters("Dangling description"), QStringList{});
}

// A 24-bit DIB of 2 x 2 pixels: bottom row blue, white; top row red, green.
std::vector<std::uint8_t> small_dib() {
    // A 40-byte header and two rows of 8 bytes, 56 in all: 2 pixels take 6 bytes, and DIB rows are
    // padded to a multiple of 4. The zero fill supplies the padding and the header fields not set
    // below.
    std::vector<std::uint8_t> dib(40 + 2 * 8, 0);
    // Writes the lowest byte first, as a DIB stores its numbers: 40 becomes 40, 0, 0, 0.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, 2);
    // A positive height means the bottom row is stored first.
    put32(8, 2);
    // Plane count and bits per pixel are 16-bit fields; their high bytes stay zero.
    dib[12] = 1;
    dib[14] = 24;
    const std::uint8_t rows[2][6] = {{255, 0, 0, 255, 255, 255}, {0, 0, 255, 0, 255, 0}};  // BGR
    std::copy(rows[0], rows[0] + 6, dib.begin() + 40);
    std::copy(rows[1], rows[1] + 6, dib.begin() + 48);
    return dib;
}

TEST_F(QtServices, ClipboardKeepsTextAndBitmapsExactly) {
    platform::Clipboard& clip = platform::clipboard();
    ASSERT_TRUE(clip.open_and_empty());
    const std::string text = "振型 mode 3";
    ASSERT_TRUE(clip.set(platform::ClipboardFormat::text, {text.begin(), text.end()}));
    ASSERT_TRUE(clip.set(platform::ClipboardFormat::dib, small_dib()));
    const auto back_text = clip.get(platform::ClipboardFormat::text);
    ASSERT_TRUE(back_text.has_value());
    EXPECT_EQ(std::string(back_text->begin(), back_text->end()), text);
    // Compared byte for byte, header and row padding included.
    EXPECT_EQ(clip.get(platform::ClipboardFormat::dib), small_dib());
    ASSERT_TRUE(clip.open_and_empty());
    EXPECT_EQ(clip.get(platform::ClipboardFormat::dib), std::nullopt);
}

TEST(QtDib, ImageHasTheRowsTopDown) {
    const QImage image = platform::qt::image_from_dib(small_dib());
    ASSERT_FALSE(image.isNull());
    // The top left pixel comes from the second stored row, at byte 48: 0, 0, 255 in BGR order is
    // red.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(0, 1), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(255, 255, 255));
}

TEST(QtDib, GarbledBitmapsGiveNoImage) {
    std::vector<std::uint8_t> truncated = small_dib();
    // Keeps the header but only 10 of the 16 pixel bytes.
    truncated.resize(50);
    std::vector<std::uint8_t> huge = small_dib();
    // Byte 7 is the highest of the width's four, so the width becomes 0x7F000002; at 3 bytes a
    // pixel, a row's size no longer fits in 32 bits.
    huge[7] = 0x7F;  // width beyond any real picture
    std::vector<std::uint8_t> eight_bit = small_dib();
    eight_bit[14] = 8;
    // The last one, 10 bytes long, ends inside the header.
    for (const auto& dib : {truncated, huge, eight_bit, std::vector<std::uint8_t>(10, 0)})
        EXPECT_TRUE(platform::qt::image_from_dib(dib).isNull());
}

TEST(QtKeys, KeysMapToThePlatformCodes) {
    using platform::qt::virtual_key_of;
    EXPECT_EQ(virtual_key_of(Qt::Key_A), 'A');
    EXPECT_EQ(virtual_key_of(Qt::Key_9), '9');
    EXPECT_EQ(virtual_key_of(Qt::Key_Return), platform::key::enter);
    // Qt tells the keypad's Enter from Return; both must give the same code.
    EXPECT_EQ(virtual_key_of(Qt::Key_Enter), platform::key::enter);
    EXPECT_EQ(virtual_key_of(Qt::Key_Escape), platform::key::escape);
    EXPECT_EQ(virtual_key_of(Qt::Key_Left), platform::key::left);
    EXPECT_EQ(virtual_key_of(Qt::Key_Down), platform::key::down);
    EXPECT_EQ(virtual_key_of(Qt::Key_F1), platform::key::f1);
    EXPECT_EQ(virtual_key_of(Qt::Key_F5), platform::key::f5);
    // A key without a platform code gives no value rather than a made-up one.
    EXPECT_EQ(virtual_key_of(Qt::Key_VolumeUp), std::nullopt);
    // Keyboard modifiers and mouse buttons come as two Qt arguments and end up in one mask.
    EXPECT_EQ(
        platform::qt::modifiers_of(Qt::ControlModifier | Qt::ShiftModifier, Qt::LeftButton),
        platform::modifier_control | platform::modifier_shift | platform::modifier_left_button);
}

}  // namespace
