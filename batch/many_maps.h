#pragma once

#include "batch.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace trasa {

// Many maps run without windows, each on its own fresh grid, into one output folder.
struct ManyMaps {
    std::vector<std::filesystem::path> maps;
    std::filesystem::path outDir;
    bool pictures = false;
    int jobs = 0; // workers at once; 0: one per core
    BatchOutput output = BatchOutput::Text;
};

// The most workers at once, whatever -j asks for: more only wait for the disk and each other.
inline constexpr int kMaxJobs = 64;

// The name the outputs of a map take: its file's name without ".txt".
std::filesystem::path outputName(const std::filesystem::path& map);

// Why the maps cannot run together, told by their names alone: two of them would write the same
// files. Empty when they can.
std::string manyMapsConflict(const ManyMaps& job);

// Why the maps' outputs must not be written, found on disk before anything is: an output whose
// writing reaches one of the maps or the file of another output, also through links that name no
// file yet. Empty when none does.
std::string manyMapsOverwrite(const ManyMaps& job);

// The workers to start: as many as asked for (one per core when not), but no more than there are
// maps, than kMaxJobs and than the open-file limit leaves room for; at least one for any map.
int manyMapsWorkers(const ManyMaps& job);

// Makes the output folder with its parents, then runs every map as a one-map batch run into it,
// on manyMapsWorkers() workers; where a worker cannot start, the others do its share, and where
// none can, this thread runs the maps. `out` gets a line for each map in the given order: as text
// its report after the map's name, or its JSON line; `err` what the runs report there and, when
// `showProgress`, a progress line redrawn in place. Returns the worst of the runs' exit statuses;
// a folder that cannot be made is one error and a failure before any map runs.
ExitStatus runManyMaps(const ManyMaps& job, std::ostream& out, std::ostream& err,
                       bool showProgress);

} // namespace trasa
