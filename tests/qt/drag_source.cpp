// kinor_drag_source FILE...: a separate X client that drags files, as a
// file manager would. Its window, pressed with the left button, starts a
// drag of the files (text/uri-list, through the X server's drag-and-drop
// protocol) and prints how it ended ("drag: copy" when the target took
// them, "drag: ignored" when it refused) once the button is released. For
// the desktop host's drop test.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <cstdio>

namespace {

class DragSource final : public QLabel {
  public:
    explicit DragSource(QList<QUrl> urls) : QLabel("drag me"), urls_(std::move(urls)) {
        setWindowTitle("kinor-drag-source");
        setAlignment(Qt::AlignCenter);
        resize(200, 120);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(urls_);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("drag: %s\n", action == Qt::CopyAction ? "copy" : "ignored");
        std::fflush(stdout);
    }

  private:
    QList<QUrl> urls_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i)
        urls.push_back(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i])));
    DragSource source(urls);
    source.move(0, 0);
    source.show();
    std::printf("drag source: ready\n");
    std::fflush(stdout);
    return app.exec();
}
