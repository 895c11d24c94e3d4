#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

namespace trasa {

// Many maps run without windows, each on its own fresh grid, into one output folder.
struct ManyMaps {
    QStringList maps;
    QString outDir;
    bool pictures = false;
    int jobs = 0; // workers at once; 0: one per core
};

// The name the outputs of a map take: its file's name without ".txt".
QString outputName(const QString& map);

// Why the maps cannot run together, found before anything is written: two of them would write
// the same files, or a map's outputs would replace one of the maps. Empty when they can.
QString manyMapsConflict(const ManyMaps& job);

// Runs every map as a one-map batch run into the output folder, on several workers. `out` gets
// one report line per map in the given order, `err` a line per failing map and, when
// `showProgress`, a progress line redrawn in place. Returns the worst of the runs' exit statuses.
int runManyMaps(const ManyMaps& job, std::ostream& out, std::ostream& err, bool showProgress);

} // namespace trasa
