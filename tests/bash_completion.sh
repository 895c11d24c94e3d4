#!/usr/bin/env bash
# Completes trasa's command lines with the completion file given and compares what is offered.
# Exits 77 (skipped) where bash-completion is not installed.
set -uo pipefail
library=/usr/share/bash-completion/bash_completion
[ -r "$library" ] || exit 77
# shellcheck source=/dev/null
source "$library"
# shellcheck source=/dev/null
source "$1"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir mapy vystup
touch a.txt B.TXT obraz.png poznamky
# One word a line, sorted, joined by spaces.
sorted() {
    sort | paste -sd ' ' -
}
cores=$(seq 1 "$(_ncpus)" | sorted)

failures=0
# The words typed so far, the last one being completed; then what must be offered, sorted.
check() {
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _trasa trasa "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
    local offered
    offered=$(printf '%s\n' "${COMPREPLY[@]}" | sorted)
    if [ "$offered" != "$expected" ]; then
        echo "trasa ${*:2}: offered '$offered', expected '$expected'"
        failures=$((failures + 1))
    fi
}

check "--batch" trasa --b
check "--jobs --json" trasa --batch --j
check "--picture --pictures" trasa --batch --p
check "--out" trasa --batch --o
check "--help" trasa --he
check "$cores" trasa --batch --out o -j ""
check "$cores" trasa --batch --out o --jobs ""
check "$cores" trasa --batch --out o --jobs=
check "mapy vystup" trasa --batch --out ""
check "mapy vystup" trasa --batch --out=
check "B.TXT a.txt mapy vystup" trasa --batch --out o ""
check "B.TXT a.txt mapy vystup" trasa ""
check "mapy obraz.png vystup" trasa --batch a.txt t.txt --picture ""
check "offscreen wayland xcb" trasa -platform ""
exit $((failures > 0))
