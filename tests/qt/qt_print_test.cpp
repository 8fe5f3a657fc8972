// The desktop printer: recorded pages replayed onto a PDF printer, the print
// dialog's OK and Cancel, the preview's pages, and a printer that cannot be
// started.
#include "platform/qt/qt_print.h"

#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/deferred_delete.h"
#include "platform/print.h"
#include "platform/qt/qt_backend.h"
#include "platform/view.h"
#include "qt_modal_answer.h"
#include "qt_test_app.h"

namespace {

namespace fs = std::filesystem;

// Two pages, each a diagonal line and a caption.
class TwoPageView : public platform::View {
  public:
    // The page count is filled in before the shared preparation gets the info, and the result of
    // that preparation decides whether printing goes on.
    bool OnPreparePrinting(platform::PrintInfo& info) override {
        info.max_page = 2;
        return platform::do_prepare_printing(*this, info);
    }
    void OnDraw(platform::DrawContext& context) override {
        context.graphics.move_to(100, 100);
        // The line ends at half the device's horizontal resolution, so its length follows the
        // printer or preview it is drawn on.
        context.graphics.line_to(context.graphics.device_caps().horz_res / 2, 400);
        context.graphics.text_out(100, 500, "Mode 1  12.5 Hz");
    }
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Page objects of a PDF file (not the page tree, "/Type /Pages").
int pdf_pages(const std::string& pdf) {
    int pages = 0;
    const std::string key = "/Type /Page";
    // The key also matches the start of "/Type /Pages", so the character after it decides: a file
    // with one page tree and two pages has three matches and gives 2. A match at the very end of
    // the data has no next character and is not counted.
    for (std::size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1))
        if (at + key.size() < pdf.size() && pdf[at + key.size()] != 's') ++pages;
    return pages;
}

// Points the backend's own print service at a PDF file named after the running test, so that a
// job's outcome can be read from whether the file exists and what it holds.
class QtPrint : public ::testing::Test {
  protected:
    void SetUp() override {
        qt_test::ensure_application();
        backend = &platform::qt::install_qt_backend();
        // The cast gives null when another kind of service, or none, is installed; the check below
        // then ends the setup before the pointer is used.
        service = dynamic_cast<platform::qt::QtPrintService*>(platform::print_service());
        ASSERT_NE(service, nullptr) << "the Qt backend installs its printer";
        pdf =
            fs::path(KINOR_BINARY_DIR) / "qt_print_test" /
            (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".pdf");
        fs::create_directories(pdf.parent_path());
        // A PDF left by an earlier run would make the checks for a file pass or fail wrongly.
        fs::remove(pdf);
        to_pdf(pdf.string());
    }
    void TearDown() override {
        // The print service is taken out before the backend that installed it; the service pointer
        // must not be used after this.
        platform::install_print_service(nullptr);
        platform::collect_destroyed_objects();
        platform::install_backend(nullptr);
    }
    // Changes the printer the service already holds, so it must be called before the job starts. A
    // later call replaces the path set by SetUp.
    void to_pdf(const std::string& path) {
        service->printer().setOutputFormat(QPrinter::PdfFormat);
        service->printer().setOutputFileName(QString::fromStdString(path));
    }
    platform::qt::QtBackend* backend = nullptr;
    platform::qt::QtPrintService* service = nullptr;
    fs::path pdf;
    TwoPageView view;
};

TEST_F(QtPrint, DirectPrintWritesEveryPageWithItsLineAndText) {
    // The job's result is its number of pages.
    EXPECT_EQ(platform::run_print_job(view, platform::PrintKind::print_direct), 2);
    ASSERT_TRUE(fs::exists(pdf));
    const std::string content = read_all(pdf);
    ASSERT_GT(content.size(), 0u);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // file begins with "%PDF".
    EXPECT_EQ(content.rfind("%PDF", 0), 0u);
    EXPECT_EQ(pdf_pages(content), 2);
    // The text embeds a font; a page with only the line would have none.
    EXPECT_NE(content.find("/Font"), std::string::npos);
}

TEST_F(QtPrint, PrintDialogOkPrintsAndCancelPrintsNothing) {
    bool dialog_seen = false;
    qt_test::answer_next_modal<QPrintDialog>([&](QPrintDialog& dialog) {
        dialog_seen = true;
        dialog.reject();
    });
    EXPECT_EQ(platform::run_print_job(view, platform::PrintKind::print), 0);
    EXPECT_TRUE(dialog_seen);
    // Must be checked before the second job, which writes to the same path.
    EXPECT_FALSE(fs::exists(pdf));

    qt_test::answer_next_modal<QPrintDialog>([](QPrintDialog& dialog) { dialog.accept(); });
    EXPECT_EQ(platform::run_print_job(view, platform::PrintKind::print), 2);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(pdf_pages(read_all(pdf)), 2);
}

TEST_F(QtPrint, PreviewShowsThePagesAndPrintsNothing) {
    // Stays at -1 if the dialog never came up or has no preview widget, so neither case can pass
    // for a page count.
    int previewed = -1;
    qt_test::answer_next_modal<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
        if (auto* pages = dialog.findChild<QPrintPreviewWidget*>()) previewed = pages->pageCount();
        dialog.reject();
    });
    // A preview reports its two pages even though its dialog is closed by reject; a cancelled
    // print dialog gives 0 instead.
    EXPECT_EQ(platform::run_print_job(view, platform::PrintKind::preview), 2);
    EXPECT_EQ(previewed, 2);
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(QtPrint, UnattendedBackendCancelsThePrintDialogAndThePreview) {
    backend->set_choice_dialogs_shown(false);
    qt_test::ModalRefuser refuser;
    EXPECT_EQ(platform::run_print_job(view, platform::PrintKind::print), 0);
    // The preview still counts its pages with no dialog shown, whereas the print above ends at 0.
    EXPECT_EQ(platform::run_print_job(view, platform::PrintKind::preview), 2);
    EXPECT_EQ(refuser.refused(), 0);
    EXPECT_FALSE(fs::exists(pdf));
    // The direct print asks nobody and still prints.
    EXPECT_EQ(platform::run_print_job(view, platform::PrintKind::print_direct), 2);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(pdf_pages(read_all(pdf)), 2);
}

TEST_F(QtPrint, PrinterThatCannotStartIsReported) {
    // SetUp creates only the parent folder, so the subfolder named here is missing and the printer
    // cannot open its output file.
    to_pdf((pdf.parent_path() / "no such folder" / "out.pdf").string());
    std::vector<std::string> told;
    // The answerer has to be in place before the job: it takes the error message that would
    // otherwise wait on screen for a click.
    backend->set_message_box_answerer([&](const platform::MessageBoxRequest& request) {
        told.push_back(request.text);
        return std::optional(platform::MessageResult::ok);
    });
    platform::run_print_job(view, platform::PrintKind::print_direct);
    // Comparing the whole list also checks that the failure is told exactly once.
    EXPECT_EQ(told, (std::vector<std::string>{"The document could not be printed."}));
}

}  // namespace
