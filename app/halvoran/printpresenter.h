// Built and tested, not constructed by the application (README.md says why).
#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

class QImage;
class QPrinter;
class QQuickItem;

// Prints a snapshot of a QML item on a printer the user chooses, or writes it as a one-page
// landscape A4 PDF. Every request is independent: the snapshot is taken asynchronously and
// `printComplete` reports the result once it has been painted. A cancelled print dialog reports
// nothing. A PDF goes to a temporary file beside the target first and replaces the target only
// when it was written whole, so a failed export leaves an existing file as it was.
class PrintPresenter : public QObject
{
    Q_OBJECT

public:
    // Shows the print dialog for the printer; true when the user accepted it. Tests replace it.
    using PrintDialog = std::function<bool(QPrinter *)>;

    explicit PrintPresenter(QObject *parent = nullptr);

    void setPrintDialog(PrintDialog dialog);

    // The size every snapshot is rendered at, about the proportion of a landscape A-series sheet.
    static constexpr int SnapshotWidth = 2500;
    static constexpr int SnapshotHeight = 1773;

public slots:
    void print(QQuickItem *item);
    void printToPdf(QQuickItem *item, QUrl filepath);

signals:
    void printComplete(bool success);

private:
    void grab(QQuickItem *item, std::function<void(const QImage &)> completion);
    static bool paintFitted(QPrinter &printer, const QImage &image);
    bool writePdf(const QImage &image, const QString &path);

    PrintDialog m_printDialog;
};
