#pragma once

#include "controls.h"
#include "file_names.h"
#include "main_window.h"
#include "modal.h"
#include "picture_window.h"
#include "window_pair.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>

// The first example map: a cut corner, four rows of four.
inline const QByteArray kCorner = "S::X\r\nXX:X\r\nXX:X\r\nXXCX\r\n";
inline const QString kCornerListing = QStringLiteral("4 S::X\n3 XX:X\n2 XX:X\n1 XXCX");
inline const QString kCornerMoves = QStringLiteral("1,0\n0,-1\n-1,0\n0,0");

// Types ASCII text into a memo, a line end as the Return key.
inline void type(QPlainTextEdit* memo, const QString& text) {
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, lines[i]);
    }
}

using trasa::toPath;
using trasa::test::control;

// The two windows as start-up makes them, the main window with its own picture window, over a
// temporary folder for the files of one test.
class WindowTest {
protected:
    // For init() and cleanup().
    void openWindows();
    void closeWindows();

    QString file(const QString& name) const { return dir_->filePath(name); }
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    static QByteArray readFile(const QString& path);
    void setPaths(const QString& mapPath, const QString& movePath);
    // Clicks Start; the text of the error box that the run shows (closed again), empty if none.
    QString clickStart();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<trasa::test::WindowPair> windows_;
    trasa::MainWindow* form_ = nullptr;
    trasa::PictureWindow* picture_ = nullptr; // form_'s
};

inline void WindowTest::openWindows() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    windows_ = std::make_unique<trasa::test::WindowPair>();
    form_ = &windows_->form1();
    picture_ = &windows_->form2();
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

inline void WindowTest::closeWindows() {
    picture_ = nullptr;
    form_ = nullptr;
    windows_.reset();
    dir_.reset();
}

inline QString WindowTest::writeFile(const QString& name, const QByteArray& bytes) const {
    const QString path = file(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

inline QByteArray WindowTest::readFile(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(missing)");
}

inline void WindowTest::setPaths(const QString& mapPath, const QString& movePath) {
    windows_->setPaths(mapPath, movePath);
}

inline QString WindowTest::clickStart() {
    QString shown;
    clickWithModal(&windows_->startButton(), [&shown](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown = box->text();
            box->accept();
        }
    });
    return shown;
}
