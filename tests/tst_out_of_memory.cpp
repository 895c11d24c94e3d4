// Saving a file when any allocation may be the one that fails: every failure leaves the old
// file or the whole new one, and never a temporary file beside it.

#include "os_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// How many allocations may still succeed; below zero, all of them.
std::atomic<long> allocationsLeft{-1};

// Takes one unit off the counter per call, so a budget of 2 lets two allocations through and fails
// the third. Below zero the loop ends at once and nothing is counted. Only requests made through
// the operators below pass here; direct malloc calls do not.
void* allocate(std::size_t size) {
    long left = allocationsLeft.load();
    while (left >= 0 && !allocationsLeft.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 0) {
        // The exchange has just moved the counter from 0 to -1, which would mean no limit. Putting
        // 0 back keeps later allocations failing until the test lifts the limit.
        allocationsLeft = 0;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like a failure here, so one byte is requested
    // instead.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
}

// allocate takes its memory from malloc, so each form of delete has to hand it back with free.
void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

class TestOutOfMemory : public QObject {
    Q_OBJECT

private slots:
    void savingKeepsNoTemporaryFile_data();
    void savingKeepsNoTemporaryFile();
};

void TestOutOfMemory::savingKeepsNoTemporaryFile_data() {
    QTest::addColumn<bool>("replaces");
    QTest::newRow("new file") << false;
    QTest::newRow("replaced file") << true;
}

void TestOutOfMemory::savingKeepsNoTemporaryFile() {
    QFETCH(bool, replaces);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tahy.txt"));
    const QByteArray moves("1,0\r\n0,-1\r\n");
    bool saved = false;
    // Each pass lets one more allocation succeed, until the saving needs no more.
    for (long budget = 0; !saved; ++budget) {
        QVERIFY2(budget < 10000, "the saving never succeeds");
        QFile::remove(path);
        if (replaces) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        }
        // Built before the limit is set, so its allocations do not use up the budget.
        const std::filesystem::path target = path.toStdString();
        allocationsLeft = budget;
        try {
            trasa::writeFileBytes(target, std::string_view(moves.constData(), moves.size()));
            saved = true;
        } catch (const std::exception&) {
        }
        // The checks below allocate too, so the limit must be off whether the saving threw or not.
        allocationsLeft = -1;

        // The names start with a dot, so they are listed only with QDir::Hidden.
        const QStringList left =
            QDir(dir.path()).entryList({QStringLiteral(".trasa-*")}, QDir::Files | QDir::Hidden);
        QVERIFY2(
            left.isEmpty(),
            qPrintable(
                QStringLiteral("%1 allocations: %2").arg(budget).arg(left.join(QLatin1Char(' ')))));
        QFile result(path);
        const QByteArray content = result.open(QIODevice::ReadOnly) ? result.readAll() : "(none)";
        // "(none)" stands for a missing file on both sides of the comparison.
        const QByteArray before = replaces ? "old" : "(none)";
        QVERIFY2(content == (saved ? moves : before), qPrintable(QString::number(budget)));
    }
}

QTEST_GUILESS_MAIN(TestOutOfMemory)
#include "tst_out_of_memory.moc"
