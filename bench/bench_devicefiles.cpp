// The device asset folders: SHA-1 of every file beside reading and hashing the same files bare,
// and a rescan beside a bare QDir listing with the same filters.
#include "filecollection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// 200 files of 500 KiB (100 MB in all) in one folder tree, made once.
struct HashTree
{
    // Declared before files, so it is destroyed after it: the folder is still there while the
    // collection is torn down.
    QTemporaryDir dir;
    std::unique_ptr<FileCollection> files;
    QStringList paths;

    HashTree()
    {
        QDir().mkpath(dir.path() + QStringLiteral("/media"));
        QByteArray bytes(500 * 1024, '\0');
        QRandomGenerator random(40);
        for (int i = 0; i < 200; ++i) {
            // The fixed seed gives the same bytes on every run, while the one generator runs on
            // from file to file, so the contents differ. 512,000 bytes are exactly 128,000 words
            // of 32 bits, so no tail is left unfilled.
            random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
            const QString path
                = dir.path() + QStringLiteral("/media/clip%1.mp4").arg(i, 3, 10, QLatin1Char('0'));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
            paths.append(path);
        }
        files = std::make_unique<FileCollection>(dir.path());
    }
};

// The tree is built on the first call. Callers fetch it before their timed loop, so writing the
// 100 MB is not measured.
HashTree &hashTree()
{
    static HashTree tree;
    return tree;
}

// 5,000 images and 500 files that do not match, in the images folder.
struct ImageTree
{
    QTemporaryDir dir;
    std::unique_ptr<FileCollection> files;

    ImageTree()
    {
        QDir().mkpath(dir.path() + QStringLiteral("/images"));
        for (int i = 0; i < 5500; ++i) {
            // Extensions rotate: image0.png, image1.JPG, image2.jpeg, and from image5000 on .txt.
            // The upper-case JPG makes the name match depend on ignoring case.
            const char *ext = i < 5000 ? (i % 3 == 0 ? "png" : i % 3 == 1 ? "JPG" : "jpeg") : "txt";
            QFile file(dir.path() + QStringLiteral("/images/image%1.%2").arg(i).arg(ext));
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
        }
        files = std::make_unique<FileCollection>(dir.path());
    }
};

ImageTree &imageTree()
{
    static ImageTree tree;
    return tree;
}

void BM_CollectionHashes(benchmark::State &state)
{
    HashTree &tree = hashTree();
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.files->hashes());
    // Each pass covers 102,400,000 bytes. The 200 and 500 repeat the numbers in HashTree and must
    // change with them, here and in the bare benchmark, or the rates are wrong.
    state.SetBytesProcessed(state.iterations() * 200 * 500 * 1024);
}

void BM_BareSha1OfFiles(benchmark::State &state)
{
    HashTree &tree = hashTree();
    for (auto _ : state) {
        // as_const keeps the loop from detaching the shared list.
        for (const QString &path : std::as_const(tree.paths)) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(
                QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
        }
    }
    state.SetBytesProcessed(state.iterations() * 200 * 500 * 1024);
}

void BM_CollectionRefresh(benchmark::State &state)
{
    ImageTree &tree = imageTree();
    for (auto _ : state) {
        tree.files->refresh();
        benchmark::DoNotOptimize(tree.files->images().size());
    }
}

void BM_BareEntryList(benchmark::State &state)
{
    ImageTree &tree = imageTree();
    // QDir ignores case in name filters unless QDir::CaseSensitive is set, so *.jpg also takes
    // image1.JPG and the listing holds all 5,000 images.
    const QStringList patterns { QStringLiteral("*.png"), QStringLiteral("*.jpeg"),
                                 QStringLiteral("*.jpg") };
    for (auto _ : state) {
        // A QDir keeps its listing once read, so a new one is made on each pass to go back to the
        // disk.
        const QStringList names = QDir(tree.dir.path() + QStringLiteral("/images"))
                                      .entryList(patterns, QDir::Files, QDir::Name);
        benchmark::DoNotOptimize(names.size());
    }
}

} // namespace

BENCHMARK(BM_CollectionHashes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSha1OfFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectionRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEntryList)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
