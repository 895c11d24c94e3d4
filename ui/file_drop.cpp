#include "file_drop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <optional>
#include <utility>

namespace trasa {

namespace {

// The dropped file, when the drop brings addresses and the first names a local file.
std::optional<QString> localFile(const QMimeData& data) {
    const QUrl first = data.urls().value(0);
    if (!first.isLocalFile())
        return std::nullopt;
    const QString file = first.toLocalFile();
    if (QFileInfo(file).isDir())
        return std::nullopt;
    return file;
}

class FileDrop : public QObject {
    Q_OBJECT

public:
    FileDrop(QWidget& window, std::function<void(const QString&)> dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> dropped_;
};

FileDrop::FileDrop(QWidget& window, std::function<void(const QString&)> dropped)
    : QObject(&window), dropped_(std::move(dropped)) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    for (QWidget* child : window.findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* /*watched*/, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto& drop = static_cast<QDropEvent&>(*event);
    if (!drop.mimeData()->hasUrls())
        return false;
    // The file is only read where it lies: accepting a move would let the source delete it.
    const std::optional<QString> file = localFile(*drop.mimeData());
    if (!file || !drop.possibleActions().testFlag(Qt::CopyAction)) {
        drop.ignore();
        return true;
    }
    drop.setDropAction(Qt::CopyAction);
    drop.accept();
    if (type == QEvent::Drop)
        dropped_(*file);
    return true;
}

} // namespace

void installFileDrop(QWidget& window, std::function<void(const QString&)> dropped) {
    new FileDrop(window, std::move(dropped)); // owned by the window
}

} // namespace trasa

#include "file_drop.moc"
