/*
 * Turns a QML item into a printed page or a PDF file. Both slots go through grab, which requests
 * an image and runs a completion when it is ready, and both end in paintFitted, which draws the
 * image centred on the page. Unless the grab fails to start, the slots return before anything is
 * painted, and the dialog for print opens only once the image exists.
 */
#include "printpresenter.h"

#include "localfilepath.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QTemporaryFile>
#include <cstdio>

PrintPresenter::PrintPresenter(QObject *parent)
    : QObject(parent)
    , m_printDialog([](QPrinter *printer) {
        QPrintDialog dialog(printer);
        return dialog.exec() == QDialog::Accepted;
    })
{
}

void PrintPresenter::setPrintDialog(PrintDialog dialog)
{
    m_printDialog = std::move(dialog);
}

void PrintPresenter::grab(QQuickItem *item, std::function<void(const QImage &)> completion)
{
    QSharedPointer<QQuickItemGrabResult> result
        = item->grabToImage(QSize(SnapshotWidth, SnapshotHeight));
    // A null result means the grab could not start, for instance because the item is in no window.
    // The signal is then emitted before the calling slot returns.
    if (!result) {
        emit printComplete(false);
        return;
    }
    // The handler keeps the result alive until it has run once, then lets it go; a presenter
    // destroyed in the meantime turns the request into nothing.
    auto held = std::make_shared<QSharedPointer<QQuickItemGrabResult>>(result);
    QPointer<PrintPresenter> self(this);
    connect(result.data(), &QQuickItemGrabResult::ready, result.data(),
            [self, held, completion = std::move(completion)]() mutable {
                if (!*held)
                    return;
                const QImage image = (*held)->image();
                if (self)
                    completion(image);
                // The result's connection stores this handler, and the handler holds the result.
                // Without the reset this cycle would keep the image in memory.
                held->reset();
            });
}

bool PrintPresenter::paintFitted(QPrinter &printer, const QImage &image)
{
    // Only the size is used, as the painter's origin already lies at the corner of the printable
    // area.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // An empty snapshot has no scale that fits; the page stays blank.
    if (!image.isNull() && image.width() > 0 && image.height() > 0) {
        // The smaller ratio fits the whole image and keeps its proportions: 2500 by 1773 on a page
        // of 5000 by 4000 gives min(2.0, 2.256), so 2.0.
        const qreal scale = std::min(page.width() / image.width(), page.height() / image.height());
        // These steps act on the image in reverse order: its centre moves to the origin, it is
        // scaled, and then it is placed at the page's centre.
        painter.translate(page.width() / 2, page.height() / 2);
        painter.scale(scale, scale);
        painter.translate(-image.width() / 2.0, -image.height() / 2.0);
        painter.drawImage(QPointF(0, 0), image);
    }
    return painter.end();
}

bool PrintPresenter::writePdf(const QImage &image, const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo target(path);
    // Placed in the target's own folder because a rename works only within one file system.
    QTemporaryFile partial(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                           + QStringLiteral(".XXXXXX"));
    if (!partial.open())
        return false;
    // Opening was needed only to create the file under a unique name. The printer writes to it by
    // that name, and the object still removes it on an early return.
    partial.close();

    bool written = false;
    {
        // Lives in its own block so that the printer is gone before the file is renamed.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(partial.fileName());
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                          QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter,
                                          QMarginsF(0, 0, 0, 0)));
        written = paintFitted(printer, image);
    }
    if (!written)
        return false;
    // rename() replaces the target in one step, so no reader ever sees half a file.
    if (std::rename(QFile::encodeName(partial.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData())
        != 0)
        return false;
    partial.setAutoRemove(false);
    return true;
}

void PrintPresenter::print(QQuickItem *item)
{
    if (!item)
        return;
    // Capturing this is sound because grab runs the completion only while the presenter exists.
    grab(item, [this](const QImage &image) {
        QPrinter printer(QPrinter::HighResolution);
        if (!m_printDialog || !m_printDialog(&printer))
            return;
        emit printComplete(paintFitted(printer, image));
    });
}

void PrintPresenter::printToPdf(QQuickItem *item, QUrl filepath)
{
    if (!item)
        return;
    const QString path = localFilePath(filepath);
    grab(item, [this, path](const QImage &image) { emit printComplete(writePdf(image, path)); });
}
