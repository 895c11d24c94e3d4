#include "many_maps.h"

#include "batch.h"
#include "progress.h"

#include <QDir>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace trasa {

namespace {

const QString kMapSuffix = QStringLiteral(".txt");

std::filesystem::path toPath(const QString& text) {
    return std::filesystem::path(text.toStdU16String());
}

// The path with links and dots resolved as far as it exists, to tell files apart.
std::filesystem::path resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path result = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::absolute(path, error) : result;
}

BatchFiles filesOf(const ManyMaps& job, const QString& map) {
    const QDir out(job.outDir);
    const QString name = outputName(map);
    return {map, out.filePath(name + QStringLiteral("-tahy.txt")),
            job.pictures ? out.filePath(name + QStringLiteral(".png")) : QString()};
}

// 1 (a run failed) is worse than 3, which is worse than 0.
int worse(int a, int b) {
    const auto rank = [](int status) { return status == 1 ? 2 : status == 3 ? 1 : 0; };
    return rank(b) > rank(a) ? b : a;
}

// The results of the runs, filled in by the workers in any order and read in the given order.
class Results {
public:
    explicit Results(std::size_t count) : results_(count) {}

    void put(std::size_t index, BatchResult result) {
        {
            const std::lock_guard lock(mutex_);
            results_[index] = std::move(result);
            ++done_;
        }
        changed_.notify_one();
    }

    // Waits a tenth of a second, or until all are there; takes the results from `next` on that
    // are there. So the output comes at most ten times a second.
    std::vector<BatchResult> takeReady(std::size_t next, int& done) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(100),
                          [this] { return static_cast<std::size_t>(done_) == results_.size(); });
        std::vector<BatchResult> ready;
        for (std::size_t i = next; i < results_.size() && results_[i]; ++i)
            ready.push_back(std::move(*results_[i]));
        done = done_;
        return ready;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::optional<BatchResult>> results_;
    int done_ = 0;
};

} // namespace

QString outputName(const QString& map) {
    const QString name = QFileInfo(map).fileName();
    return name.endsWith(kMapSuffix, Qt::CaseInsensitive) ? name.chopped(kMapSuffix.size()) : name;
}

QString manyMapsConflict(const ManyMaps& job) {
    QHash<QString, QString> mapOfName;
    std::set<std::filesystem::path> maps;
    for (const QString& map : job.maps) {
        const QString name = outputName(map);
        if (const auto other = mapOfName.constFind(name); other != mapOfName.cend())
            return QStringLiteral("Mapy %1 a %2 by zapsaly do stejných souborů (%3)")
                .arg(*other, map, name);
        mapOfName.insert(name, map);
        maps.insert(resolved(toPath(map)));
    }
    const std::filesystem::path out = resolved(toPath(job.outDir));
    for (const QString& map : job.maps) {
        const BatchFiles files = filesOf(job, map);
        for (const QString& written : {files.moves, files.picture}) {
            if (written.isEmpty())
                continue;
            const std::filesystem::path path = out / toPath(QFileInfo(written).fileName());
            if (maps.contains(path))
                return QStringLiteral("Výstup mapy %1 by přepsal mapu %2")
                    .arg(map, QString::fromStdU16String(path.u16string()));
        }
    }
    return {};
}

int runManyMaps(const ManyMaps& job, std::ostream& out, std::ostream& err, bool showProgress) {
    const std::size_t count = static_cast<std::size_t>(job.maps.size());
    Results results(count);
    std::atomic<std::size_t> next{0};
    const int workers =
        std::min(job.jobs > 0 ? job.jobs : QThread::idealThreadCount(), static_cast<int>(count));
    std::vector<std::jthread> threads;
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back([&] {
            for (std::size_t index = next++; index < count; index = next++)
                results.put(index, runMap(filesOf(job, job.maps[static_cast<qsizetype>(index)])));
        });
    }

    ProgressLine progress(err, static_cast<int>(count));
    int status = 0;
    for (std::size_t printed = 0; printed < count;) {
        int done = 0;
        const std::vector<BatchResult> ready = results.takeReady(printed, done);
        if (!ready.empty() && showProgress)
            progress.clear();
        for (const BatchResult& result : ready) {
            const std::string map = job.maps[static_cast<qsizetype>(printed++)].toStdString();
            if (!result.report.empty())
                out << map << ": " << result.report << '\n';
            if (!result.error.empty())
                err << "trasa: " << map << ": " << result.error << '\n';
            status = worse(status, result.status);
        }
        out.flush();
        if (showProgress)
            progress.show(done);
    }
    if (showProgress)
        progress.clear();
    return status;
}

} // namespace trasa
