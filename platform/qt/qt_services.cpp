// The backend's services: message boxes, file dialogs, the clipboard, the
// help viewer, the cursor and font measures.
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <cstdlib>

#include "platform/qt/qt_backend_impl.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_file_filter.h"
#include "platform/qt/qt_native_controls.h"
#include "platform/window.h"

namespace platform::qt {

namespace {

QWidget* owner_widget(const QtBackend& backend, const Window* owner) {
    if (owner == nullptr) return QApplication::activeWindow();
    QWidget* widget = backend.widget_of(owner->id());
    return widget != nullptr ? widget->window() : QApplication::activeWindow();
}

// The dialog starts at its initial name; a name that names no existing
// folder (a bare name, or none) starts in `fallback_folder` when that exists.
void start_in_folder(QFileDialog& dialog, const std::string& initial_name,
                     const std::string& fallback_folder) {
    const QString name = QString::fromUtf8(initial_name.c_str());
    const QFileInfo info(name);
    const bool names_folder = name.contains('/') && info.absoluteDir().exists();
    const QString fallback = QString::fromUtf8(fallback_folder.c_str());
    if (!names_folder && !fallback.isEmpty() && QFileInfo(fallback).isDir()) {
        dialog.setDirectory(fallback);
        if (!info.fileName().isEmpty()) dialog.selectFile(info.fileName());
        return;
    }
    // The name's own folder, made absolute (a relative one is the current
    // folder's), and the bare name in the name box.
    if (names_folder) {
        dialog.setDirectory(info.absolutePath());
        if (!info.fileName().isEmpty()) dialog.selectFile(info.fileName());
        return;
    }
    if (!name.isEmpty()) dialog.selectFile(name);
}

QMessageBox::Icon qt_icon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::information:
            return QMessageBox::Information;
        case MessageIcon::warning:
            return QMessageBox::Warning;
        case MessageIcon::error:
            return QMessageBox::Critical;
        case MessageIcon::question:
            return QMessageBox::Question;
        case MessageIcon::none:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qt_buttons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::ok_cancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::yes_no:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::yes_no_cancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::ok:
            break;
    }
    return QMessageBox::Ok;
}

// The answer of a box closed without a button: its cancel, else its "no", else OK.
MessageResult closed_answer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::ok_cancel:
        case MessageButtons::yes_no_cancel:
            return MessageResult::cancel;
        case MessageButtons::yes_no:
            return MessageResult::no;
        case MessageButtons::ok:
            break;
    }
    return MessageResult::ok;
}

}  // namespace

void QtBackend::set_message_box_answerer(MessageBoxAnswerer answerer) {
    impl_->answerer = std::move(answerer);
}

const std::vector<ShownMessageBox>& QtBackend::message_boxes() const {
    return impl_->message_boxes;
}

MessageResult QtBackend::message_box(const MessageBoxRequest& request) {
    std::optional<MessageResult> answer;
    if (impl_->answerer) answer = impl_->answerer(request);
    if (!answer) {
        QMessageBox box(qt_icon(request.icon), QString::fromUtf8(request.caption.c_str()),
                        QString::fromUtf8(request.text.c_str()), qt_buttons(request.buttons),
                        owner_widget(*this, request.owner));
        switch (box.exec()) {
            case QMessageBox::Ok:
                answer = MessageResult::ok;
                break;
            case QMessageBox::Cancel:
                answer = MessageResult::cancel;
                break;
            case QMessageBox::Yes:
                answer = MessageResult::yes;
                break;
            case QMessageBox::No:
                answer = MessageResult::no;
                break;
            default:
                answer = closed_answer(request.buttons);
                break;
        }
    }
    impl_->message_boxes.push_back(
        {request.caption, request.text, request.icon, request.buttons, *answer});
    return *answer;
}

void QtBackend::set_open_folder(std::string folder) { impl_->open_folder = std::move(folder); }
const std::string& QtBackend::open_folder() const { return impl_->open_folder; }

void QtBackend::set_file_dialogs_shown(bool shown) { impl_->file_dialogs_shown = shown; }

void QtBackend::set_choice_dialogs_shown(bool shown) { impl_->choice_dialogs_shown = shown; }
bool QtBackend::choice_dialogs_shown() const { return impl_->choice_dialogs_shown; }

void QtBackend::queue_file_dialog_answer(std::optional<std::string> answer) {
    impl_->file_answers.push_back(std::move(answer));
}

void QtBackend::clear_file_dialog_answers() { impl_->file_answers.clear(); }

std::optional<std::string> QtBackend::file_dialog(const FileDialogRequest& request) {
    std::optional<std::string> answer;
    if (!impl_->file_answers.empty()) {
        answer = std::move(impl_->file_answers.front());
        impl_->file_answers.pop_front();
    } else if (!impl_->file_dialogs_shown) {
        return std::nullopt;
    } else {
        QFileDialog dialog(owner_widget(*this, request.owner));
        const bool save = request.kind == FileDialogKind::save;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        if (request.kind == FileDialogKind::folder) {
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly, true);
        } else {
            // An open dialog takes only a file that is there: Enter on a name
            // that is not leaves the dialog open instead of failing later.
            dialog.setFileMode(!save && ((request.flags & file_must_exist) != 0 ||
                                         request.kind == FileDialogKind::open)
                                   ? QFileDialog::ExistingFile
                                   : QFileDialog::AnyFile);
        }
        if (save && (request.flags & file_overwrite_prompt) == 0)
            dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        const QStringList filters = qt_name_filters(request.filter);
        if (!filters.isEmpty()) dialog.setNameFilters(filters);
        const bool open = request.kind == FileDialogKind::open;
        start_in_folder(dialog, request.initial_name, open ? impl_->open_folder : std::string());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        answer = dialog.selectedFiles().front().toStdString();
        if (open)
            impl_->open_folder =
                QFileInfo(dialog.selectedFiles().front()).absolutePath().toStdString();
    }
    // A name without extension gets the dialog's default one.
    if (answer && !request.default_extension.empty()) {
        const std::string& path = *answer;
        const std::size_t slash = path.find_last_of('/');
        const std::size_t dot = path.find_last_of('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            *answer += "." + request.default_extension;
    }
    return answer;
}

Clipboard& QtBackend::clipboard() { return *impl_->clipboard; }

namespace {

// Whether the desktop can show a web page: a browser named in BROWSER, or
// xdg-open with a browser it can start. Without one, xdg-open only writes
// its complaint on standard error and the user sees nothing.
bool desktop_browser_available() {
    if (const char* named = std::getenv("BROWSER"); named != nullptr && *named != '\0') return true;
    if (QStandardPaths::findExecutable("xdg-open").isEmpty()) return false;
    for (const char* browser : {"x-www-browser", "www-browser", "sensible-browser", "firefox",
                                "chromium", "chromium-browser", "google-chrome", "epiphany"})
        if (!QStandardPaths::findExecutable(browser).isEmpty()) return true;
    const QString mime = QStandardPaths::findExecutable("xdg-mime");
    if (mime.isEmpty()) return false;
    QProcess query;
    query.start(mime, {"query", "default", "text/html"});
    if (!query.waitForFinished(2000)) return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

// The help page in a window of the program's own: Qt's text browser reads
// the HTML help, follows its links and scrolls to the topic. One window,
// shown again for the next page; it belongs to the caller's main window.
bool show_help_window(QWidget* owner, const QUrl& url) {
    static QPointer<QTextBrowser> viewer;
    if (viewer == nullptr) {
        viewer = new QTextBrowser(owner);
        viewer->setWindowFlag(Qt::Window, true);
        viewer->setObjectName("help_window");
        viewer->setOpenExternalLinks(true);
        viewer->resize(760, 600);
        QObject::connect(viewer.data(), &QTextBrowser::sourceChanged, viewer.data(),
                         [] { viewer->setWindowTitle(viewer->documentTitle()); });
    }
    viewer->setSource(url);
    if (viewer->document()->isEmpty()) return false;
    viewer->setWindowTitle(viewer->documentTitle());
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}

}  // namespace

bool QtBackend::show_help(const HelpRequest& request) {
    // The desktop's viewer for the file, started as a program with its
    // argument: nothing of the path goes through a shell.
    if (!QFileInfo::exists(QString::fromUtf8(request.file.c_str()))) {
        // The viewer would report the missing file; there is no viewer to
        // start for it, so say so here.
        message_box({request.caller, "Help", "Cannot find the help file " + request.file,
                     MessageIcon::warning, MessageButtons::ok});
        return false;
    }
    // A page opens at its topic (an anchor of the page) in the desktop's browser.
    QUrl url = QUrl::fromLocalFile(QString::fromUtf8(request.file.c_str()));
    if (!request.topic.empty() && request.file.ends_with(".html"))
        url.setFragment(QString::fromUtf8(request.topic.c_str()));
    const std::string address = url.toString().toStdString();
    if (impl_->help_opener) return impl_->help_opener(address);
    if (desktop_browser_available() && QDesktopServices::openUrl(url)) return true;
    QWidget* owner = nullptr;
    for (const Window* w = request.caller; w != nullptr && owner == nullptr; w = w->parent())
        if (QWidget* widget = widget_of(w->id())) owner = widget->window();
    return show_help_window(owner, url);
}

void QtBackend::set_help_opener(std::function<bool(const std::string&)> opener) {
    impl_->help_opener = std::move(opener);
}

void QtBackend::set_file_drop(FileDrop drop) { impl_->file_drop = std::move(drop); }
const QtBackend::FileDrop& QtBackend::file_drop() const { return impl_->file_drop; }

void QtBackend::set_cursor(const Cursor& cursor) { impl_->cursor = cursor; }

Size QtBackend::average_char_size(const char* face, int points) {
    // The font the controls are shown with, so that the units fit them.
    const QFontMetrics metrics(template_font(face, points));
    return {metrics.averageCharWidth(), metrics.height()};
}

}  // namespace platform::qt
