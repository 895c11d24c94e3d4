#include "many_maps.h"

#include "io_error.h"
#include "json_line.h"
#include "os_file.h"
#include "overwrite_guard.h"
#include "progress.h"
#include "route_report.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

namespace trasa {

namespace {

std::filesystem::path withSuffix(const std::filesystem::path& name, const char* suffix) {
    std::filesystem::path file = name;
    file += suffix;
    return file;
}

BatchFiles filesOf(const ManyMaps& job, const std::filesystem::path& map) {
    const std::filesystem::path name = outputName(map);
    return {map, job.outDir / withSuffix(name, "-tahy.txt"),
            job.pictures ? job.outDir / withSuffix(name, ".png") : std::filesystem::path()};
}

// A failed run is worse than one that missed its goal, which is worse than one that reached it.
ExitStatus worse(ExitStatus a, ExitStatus b) {
    const auto rank = [](ExitStatus status) {
        return status == ExitStatus::Failure ? 2 : status == ExitStatus::GoalNotReached ? 1 : 0;
    };
    return rank(b) > rank(a) ? b : a;
}

constexpr std::chrono::milliseconds kPrintInterval(100);

// The files a worker has open at once (a map, or an output and the randomness for its temporary
// name), and those the program keeps open beside the workers (standard streams, Qt's own, the
// libraries' and a margin).
constexpr int kFilesPerWorker = 2;
constexpr int kFilesKept = 16;

// A failed run without its words: not even they found memory.
bool outOfMemory(const BatchResult& result) {
    return result.status == ExitStatus::Failure && result.error.empty();
}

// The runs' output, filled in by the workers in any order and read in the given order.
class Results {
public:
    explicit Results(std::size_t count) : results_(count) {}

    void put(std::size_t index, BatchResult printed) {
        bool all = false;
        {
            const std::lock_guard lock(mutex_);
            results_[index] = std::move(printed);
            all = static_cast<std::size_t>(++done_) == results_.size();
        }
        // Otherwise the reader looks again a tenth of a second after it last looked.
        if (all)
            changed_.notify_one();
    }

    // Waits a tenth of a second, or until all are there, when `wait`; takes the results from
    // `next` on that are there. So the output comes at most ten times a second.
    std::vector<BatchResult> takeReady(std::size_t next, int& done, bool wait) {
        std::unique_lock lock(mutex_);
        if (wait)
            changed_.wait_for(lock, kPrintInterval, [this] {
                return static_cast<std::size_t>(done_) == results_.size();
            });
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

// The lines of a one-map run as one, after the map's name; empty when it printed none.
std::string reportLine(const std::filesystem::path& map, const BatchResult& result) {
    if (!result.size)
        return {};
    std::string line = nameOf(map) + ": " + dimensionsText(result.size->width, result.size->rows);
    if (result.run)
        line += "; " + routeReport(*result.run);
    return line + '\n';
}

std::string outputLine(const ManyMaps& job, const std::filesystem::path& map,
                       const BatchResult& result) {
    if (job.output == BatchOutput::Json)
        return jsonLine(map, result) + '\n';
    return reportLine(map, result);
}

} // namespace

std::filesystem::path outputName(const std::filesystem::path& map) {
    const std::filesystem::path name = map.filename();
    std::string extension = nameOf(name.extension());
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return extension == ".txt" ? name.stem() : name;
}

std::string manyMapsConflict(const ManyMaps& job) {
    std::map<std::filesystem::path, std::filesystem::path> mapOfName;
    for (const std::filesystem::path& map : job.maps) {
        const auto [other, added] = mapOfName.emplace(outputName(map), map);
        if (!added)
            return "Mapy " + nameOf(other->second) + " a " + nameOf(map) +
                   " by zapsaly do stejných souborů (" + nameOf(other->first) + ")";
    }
    return {};
}

std::string manyMapsOverwrite(const ManyMaps& job) {
    std::map<FileKey, const std::filesystem::path*> mapOfFile;
    for (const std::filesystem::path& map : job.maps)
        mapOfFile.emplace(fileKey(map), &map);
    // Each output by the file that its writing reaches, through links too, even those that name
    // no file yet; with the map whose output it is.
    struct Output {
        const std::filesystem::path* map;
        std::filesystem::path name;
    };
    std::map<FileKey, Output> outputOfFile;
    for (const std::filesystem::path& map : job.maps) {
        const BatchFiles files = filesOf(job, map);
        for (const std::filesystem::path* written : {&files.moves, &files.picture}) {
            if (written->empty())
                continue;
            const std::optional<FileKey> key = outputKey(*written);
            if (!key)
                continue; // its writing is refused, and it touches no file
            if (const auto read = mapOfFile.find(*key); read != mapOfFile.end())
                return "Výstup mapy " + nameOf(map) + " by přepsal mapu " + nameOf(*read->second);
            const auto [other, added] = outputOfFile.emplace(*key, Output{&map, *written});
            if (added)
                continue;
            if (other->second.map == &map)
                return nameOf(*written) + ": " + kPictureOverRunFiles;
            return "Mapy " + nameOf(*other->second.map) + " a " + nameOf(map) +
                   " by zapsaly do stejných souborů (" + nameOf(other->second.name) + ", " +
                   nameOf(*written) + ")";
        }
    }
    return {};
}

int manyMapsWorkers(const ManyMaps& job) {
    int workers = job.jobs > 0 ? job.jobs : QThread::idealThreadCount();
    workers = std::min({workers, kMaxJobs, static_cast<int>(job.maps.size())});
    // Beyond the limit, maps would fail with "Too many open files".
    if (const std::optional<int> files = openFileLimit())
        workers = std::min(workers, std::max(1, (*files - kFilesKept) / kFilesPerWorker));
    return workers;
}

ExitStatus runManyMaps(const ManyMaps& job, std::ostream& out, std::ostream& err,
                       bool showProgress) {
    std::error_code made;
    std::filesystem::create_directories(job.outDir, made);
    if (made) {
        err << "trasa: " << nameOf(job.outDir) << ": " << errorText(made.message()) << std::endl;
        return ExitStatus::Failure;
    }
    const std::size_t count = job.maps.size();
    std::vector<std::filesystem::path> outputs;
    for (const std::filesystem::path& map : job.maps) {
        const BatchFiles files = filesOf(job, map);
        outputs.push_back(files.moves);
        if (!files.picture.empty())
            outputs.push_back(files.picture);
    }
    removeStaleTemporaryFiles(outputs);
    Results results(count);
    std::atomic<std::size_t> next{0};
    const auto runMap = [&](std::size_t index) {
        BatchResult result;
        try {
            result = runBatchMap(filesOf(job, job.maps[index]));
        } catch (const std::bad_alloc&) {
            // Only what takes no memory: a failure without its words, which the printing adds.
            result = BatchResult{};
        }
        results.put(index, std::move(result));
    };
    const int workers = manyMapsWorkers(job);
    std::vector<std::jthread> threads;
    threads.reserve(static_cast<std::size_t>(workers));
    for (int i = 0; i < workers; ++i) {
        try {
            threads.emplace_back([&] {
                for (std::size_t index = next++; index < count; index = next++)
                    runMap(index);
            });
        } catch (const std::system_error&) {
            // The system gives no more threads: those that started do the rest.
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
    }

    ProgressLine progress(err, static_cast<int>(count));
    ExitStatus status = ExitStatus::Success;
    try {
        for (std::size_t printed = 0; printed < count;) {
            if (threads.empty()) {
                // No worker could start: this thread runs the maps, a tenth of a second at a time.
                const auto until = std::chrono::steady_clock::now() + kPrintInterval;
                for (std::size_t index = next++; index < count; index = next++) {
                    runMap(index);
                    if (std::chrono::steady_clock::now() >= until)
                        break;
                }
            }
            int done = 0;
            const std::vector<BatchResult> ready =
                results.takeReady(printed, done, !threads.empty());
            if (!ready.empty() && showProgress)
                progress.clear();
            for (const BatchResult& result : ready) {
                const std::filesystem::path& map = job.maps[printed++];
                out << outputLine(job, map, result);
                err << findingLines(map, result.findings);
                if (!result.error.empty())
                    err << "trasa: " << result.error << '\n';
                if (outOfMemory(result))
                    err << "trasa: " << nameOf(map) << ": " << errorText(std::bad_alloc()) << '\n';
                status = worse(status, result.status);
            }
            out.flush();
            if (showProgress)
                progress.show(done);
        }
    } catch (const std::bad_alloc& error) {
        // The workers finish their maps before the threads are gone.
        err << "trasa: " << errorText(error) << std::endl;
        return ExitStatus::Failure;
    }
    if (showProgress)
        progress.clear();
    return status;
}

} // namespace trasa
