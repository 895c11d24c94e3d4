#pragma once

#include "map_checks.h"

#include <vector>

class QPlainTextEdit;

namespace trasa {

// Underlines the place of each finding in the map listing with a wavy red line, as a spell
// checker does: the cell's character, or the line's number for a finding on an empty line or on
// the whole map. The listing's text stays as it is. No findings: no underlines.
void underlineFindings(QPlainTextEdit& listing, const std::vector<MapFinding>& findings);

// Resting the pointer on an underlined place of the listing shows its findings' texts; elsewhere
// the listing's own tooltip shows.
void installFindingTips(QPlainTextEdit& listing);

} // namespace trasa
