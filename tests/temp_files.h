#pragma once

#include "temp_folder.h"

#include <QByteArray>
#include <QByteArrayList>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

// The temporary folder of one test, written with Qt's bytes.
class TempFiles : public trasa::test::TempFolder {
public:
    // Writes the bytes exactly as given, without line-end translation.
    std::filesystem::path write(const char* name, const QByteArray& bytes) const {
        const auto file = path(name);
        std::ofstream(file, std::ios::binary).write(bytes.constData(), bytes.size());
        return file;
    }
};

// Empties a folder when it goes, also of names that are not UTF-8: Qt cannot spell them, so
// QTemporaryDir would leave them behind.
class EmptiedAtEnd {
public:
    explicit EmptiedAtEnd(std::filesystem::path folder) : folder_(std::move(folder)) {}
    EmptiedAtEnd(const EmptiedAtEnd&) = delete;
    EmptiedAtEnd& operator=(const EmptiedAtEnd&) = delete;
    ~EmptiedAtEnd() {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
            std::filesystem::remove_all(entry.path(), error);
    }

private:
    std::filesystem::path folder_;
};

// The file's bytes; empty when there is no such file.
inline QByteArray readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return QByteArray::fromStdString(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// The rows as a text file made on Windows: each row followed by CR LF.
inline QByteArray windowsText(const QByteArrayList& rows) {
    QByteArray text;
    for (const QByteArray& row : rows)
        text += row + "\r\n";
    return text;
}
