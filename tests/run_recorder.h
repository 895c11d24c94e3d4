/*
 * Drives the map reader, the route tracer and the whole Start run with callbacks that store what
 * they are handed, so that a test can look at it afterwards. Listing and move lines pile up in two
 * lists, while the sizes are kept from the latest report. Nothing here clears the record, so a
 * second call on the same object adds to what the first one left.
 */
#pragma once

#include "grid.h"
#include "map_reader.h"
#include "route.h"
#include "run.h"

#include <QByteArrayList>

#include <filesystem>
#include <string_view>

// Runs the map core the way the Start run does and records what its sinks receive.
struct RunRecorder {
    QByteArrayList listing;
    QByteArrayList moves;
    // A count rather than a flag, so that a test can tell one report from several; -1 below means
    // that no size has come yet.
    int dimensionsCalls = 0;
    int width = -1;
    int rows = -1;

    trasa::MapInfo read(trasa::Grid& grid, const std::filesystem::path& mapPath,
                        trasa::IoProbe* probe = nullptr) {
        return trasa::readMap(
            grid, mapPath, [this](std::string_view line) { listing.append(bytes(line)); },
            [this](int w, int r) { dimensions(w, r); }, probe);
    }

    trasa::Trace trace(trasa::Grid& grid, trasa::Position start,
                       const std::filesystem::path& movePath, trasa::IoProbe* probe = nullptr) {
        return trasa::traceRoute(
            grid, start, movePath, [this](std::string_view line) { moves.append(bytes(line)); },
            probe);
    }

    // The Start run: reads the map into the cleared grid, then traces its route.
    trasa::RunResult run(trasa::Grid& grid, const std::filesystem::path& mapPath,
                         const std::filesystem::path& movePath, trasa::IoProbe* probe = nullptr) {
        const trasa::RunSinks sinks{
            .listing = [this](std::string_view line) { listing.append(bytes(line)); },
            .dimensions = [this](int w, int r) { dimensions(w, r); },
            .beforeTrace = {},
            .moves = [this](std::string_view line) { moves.append(bytes(line)); },
        };
        return trasa::runStart(grid, {mapPath, movePath}, sinks, probe);
    }

private:
    void dimensions(int w, int r) {
        ++dimensionsCalls;
        width = w;
        rows = r;
    }
    // Makes a deep copy, so the lists do not depend on how long the caller keeps the buffer behind
    // the view.
    static QByteArray bytes(std::string_view text) {
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    }
};
