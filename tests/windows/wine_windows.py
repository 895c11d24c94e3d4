#!/usr/bin/env python3
"""Drives trasa.exe's windows under Wine on an X display of its own, as a user would: the map on
the command line, a click on Start, the move file byte for byte (every example's too), the
picture's cell colours on the screen, the open dialog's Czech title, the error box for a missing
map and the end through "Konec".

Usage: wine_windows.py TRASA.EXE EXAMPLES FOLDER
with DISPLAY, WINEPREFIX and the rest of Wine's environment set; EXAMPLES holds the example maps
and their move files, FOLDER is where the maps, the move files and the log go. Every wait is
bounded.
"""

import os
import subprocess
import sys
import time

WAIT = 60.0  # seconds; Wine's first window can take a while on a busy machine

# Centres in the client areas, from the windows' layouts.
START = (928, 36)
OTHER_MAP = (1008, 136)
END = (929, 632)
CLOSE = (752, 540)  # Form2's "Zavřít"
IMAGE1 = (10, 10)

WHITE, NAVY, YELLOW = (255, 255, 255), (0, 0, 128), (255, 255, 0)
MONEY_GREEN = (192, 220, 192)

# A corner cut by the diagonal step into the goal.
CORNER = b"S::X\r\nXX:X\r\nXX:X\r\nXXCX\r\n"
CORNER_MOVES = b"1,0\r\n0,-1\r\n-1,0\r\n0,0\r\n"
CORNER_CELLS = {(2, 1): WHITE, (3, 1): NAVY, (3, 2): WHITE, (3, 4): YELLOW, (1, 2): MONEY_GREEN}


class Failure(Exception):
    pass


def wait_until(what, probe, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.1)


def run(command, log):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=log, timeout=WAIT,
                          check=False).stdout.decode()


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Desktop:
    def __init__(self, log):
        self.log = log

    def visible(self, title):
        """The mapped windows of this exact title."""
        return run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                   self.log).split()

    def wait_for(self, title):
        return wait_until(f"a window {title!r}", lambda: (self.visible(title) or [None])[0])

    def wait_gone(self, title):
        wait_until(f"the window {title!r} to close", lambda: not self.visible(title))

    def click(self, window, position):
        x, y = position
        run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], self.log)

    def key(self, window, name):
        run(["xdotool", "key", "--window", window, name], self.log)

    def type(self, window, text):
        run(["xdotool", "type", "--window", window, "--delay", "20", text], self.log)

    def screenshot(self, window):
        data = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"],
                              capture_output=True, timeout=WAIT, check=True).stdout
        return parse_ppm(data)


def parse_ppm(data):
    """A pixel reader of a binary PPM: its header is four fields and one white-space byte."""
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        begin = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[begin:at])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure(f"unexpected screenshot format {fields}")
    width, pixels = int(fields[1]), data[at + 1:]
    return lambda x, y: tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])


def start(program, arguments, log):
    return subprocess.Popen(["wine", program, *arguments], stdin=subprocess.PIPE,
                            stdout=log, stderr=log)


def end(desktop, app, form1):
    desktop.click(form1, END)
    try:
        status = app.wait(timeout=WAIT)
    except subprocess.TimeoutExpired:
        raise Failure('the program did not end after "Konec"')
    if status != 0:
        raise Failure(f'the program ended with status {status} after "Konec"')


def run_example(desktop, program, example, folder, log):
    """One example map from the command line, Start: its move file."""
    moves_path = os.path.join(folder, os.path.basename(example[:-len(".txt")]) + "-tahy.txt")
    app = start(program, [windows_path(example), windows_path(moves_path)], log)
    try:
        form1 = desktop.wait_for("Form1")
        desktop.click(form1, START)
        form2 = desktop.wait_for("Form2")
        with open(moves_path, "rb") as written, open(example[:-len(".txt")] + "-tahy.txt",
                                                    "rb") as expected:
            if written.read() != expected.read():
                raise Failure(f"{moves_path} differs from the example's move file")
        desktop.click(form2, CLOSE)
        desktop.wait_gone("Form2")
        end(desktop, app, form1)
    finally:
        stop(app)


def run_with_map(desktop, program, folder, log):
    """The map from the command line, Start, the picture, then the open dialog."""
    map_path = os.path.join(folder, "corner.txt")
    moves_path = os.path.join(folder, "corner-tahy.txt")
    with open(map_path, "wb") as file:
        file.write(CORNER)
    # Qt's own file dialog: the system's, Wine's here, shows no title that X can tell.
    app = start(program, ["-platform", "windows:dialogs=none", windows_path(map_path),
                          windows_path(moves_path)], log)
    try:
        form1 = desktop.wait_for("Form1")
        desktop.click(form1, START)
        form2 = desktop.wait_for("Form2")
        with open(moves_path, "rb") as file:
            written = file.read()
        if written != CORNER_MOVES:
            raise Failure(f"the move file holds {written!r}, expected {CORNER_MOVES!r}")
        # The picture is painted by the time the window is mapped; give Wine a moment to show it.
        side = 600 // 4

        def cells_shown():
            pixel = desktop.screenshot(form2)
            return all(pixel(IMAGE1[0] + (column - 1) * side + side // 2,
                             IMAGE1[1] + (row - 1) * side + side // 2) == colour
                       for (column, row), colour in CORNER_CELLS.items())

        try:
            wait_until("the picture's cell colours", cells_shown, timeout=10)
        except Failure:
            pixel = desktop.screenshot(form2)
            found = {cell: pixel(IMAGE1[0] + (cell[0] - 1) * side + side // 2,
                                 IMAGE1[1] + (cell[1] - 1) * side + side // 2)
                     for cell in CORNER_CELLS}
            raise Failure(f"the picture shows {found}, expected {CORNER_CELLS}")
        desktop.click(form2, CLOSE)
        desktop.wait_gone("Form2")

        # Qt's open dialog, in Czech.
        desktop.click(form1, OTHER_MAP)
        dialog = desktop.wait_for("Otevřít")
        desktop.key(dialog, "Escape")
        desktop.wait_gone("Otevřít")
        end(desktop, app, form1)
    finally:
        stop(app)


def run_missing_map(desktop, program, folder, log):
    """Start with a map that is not there: the error box, and no move file."""
    moves_path = os.path.join(folder, "missing-tahy.txt")
    app = start(program, [windows_path(os.path.join(folder, "missing.txt")),
                          windows_path(moves_path)], log)
    try:
        form1 = desktop.wait_for("Form1")
        desktop.click(form1, START)
        box = desktop.wait_for("trasa")
        desktop.key(box, "Return")
        desktop.wait_gone("trasa")
        if os.path.exists(moves_path):
            raise Failure("a run without its map wrote a move file")
        end(desktop, app, form1)
    finally:
        stop(app)


def stop(app):
    if app.poll() is None:
        app.kill()
        app.wait(timeout=WAIT)


def main():
    program, examples, folder = sys.argv[1:]
    cases = [(f"{name}: its move file", run_example, [os.path.join(examples, name)])
             for name in sorted(os.listdir(examples)) if not name.endswith("-tahy.txt")]
    cases += [(case.__doc__.splitlines()[0], case, []) for case in (run_with_map, run_missing_map)]
    failures = 0
    with open(os.path.join(folder, "wine-windows.log"), "ab") as log:
        desktop = Desktop(log)
        for name, case, arguments in cases:
            try:
                case(desktop, program, *arguments, folder, log)
                print(f"PASS   windows: {name}")
            except (Failure, subprocess.SubprocessError, OSError) as failure:
                failures += 1
                print(f"FAIL   windows: {name}: {failure}")
    sys.exit(1 if failures else 0)


main()
