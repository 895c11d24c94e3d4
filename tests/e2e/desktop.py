#!/usr/bin/env python3
"""Drives the built program on an X display of its own as a user would: mouse clicks at the
controls, file names typed into the file dialogs, Return and Space. Checks what only a real window
system shows: windows that stay mapped, the frames, the listing and the picture on the screen.

Also checks what the program owes a desktop: Qt's own texts in Czech, the keyboard back with the
main window after every dialog, a window icon, both windows on a 1920 x 1080 screen at 150 %
and 200 %, and what a screen reader learns of them through AT-SPI (names, roles, descriptions).

Usage: desktop.py PROGRAM --wm none|openbox
Exits with 77 (skipped) only when no X server can be started at all.
"""

import argparse
import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
WAIT = 30.0  # seconds; every wait below is bounded by it

# Positions in the client areas, from the windows' layouts.
FORM1_SIZE = (1088, 692)
FORM2_SIZE = (898, 679)
BUTTONS = {  # centres of the main window's buttons
    "Start": (928, 36),
    "Jiná mapa": (1008, 136),
    "Jiný soubor": (1007, 216),
}
BUTTON2 = (928, 376)  # "Zobrazit graficky (další okno)"
MEMO1 = (8, 8, 769, 649)
IMAGE1 = (10, 10)

WHITE, NAVY, YELLOW, BLUE = (255, 255, 255), (0, 0, 128), (255, 255, 0), (0, 0, 255)
MONEY_GREEN = (192, 220, 192)


class Case:
    def __init__(self, name, map_bytes, moves=None, cells=None, width=0, listing_lines=0,
                 font_first=False, close_key="Return", subfolder=""):
        self.name = name
        self.map_bytes = map_bytes  # None: the chosen map file does not exist
        self.moves = moves
        self.cells = cells or {}  # (column, row) from 1: colour
        self.width = width
        self.listing_lines = listing_lines
        self.font_first = font_first
        self.close_key = close_key  # closes Form2 through its focused button
        self.subfolder = subfolder  # where the program starts and the map lies


CORNER = b"S::X\r\nXX:X\r\nXX:X\r\nXXCX\r\n"
WIDE = b"S" + b":" * 258 + b"C\r\n" + b"." * 260 + b"\r\n" + b"X" * 260 + b"\r\n"

CASES = [
    Case("cut corner, after Return on the focused font button", CORNER,
         moves=b"1,0\r\n0,-1\r\n-1,0\r\n0,0\r\n", width=4, listing_lines=4, font_first=True,
         cells={(2, 1): WHITE, (3, 1): NAVY, (3, 2): WHITE, (3, 4): YELLOW, (1, 2): MONEY_GREEN}),
    Case("260 columns wide", WIDE, moves=b"1,0\r\n" + b"0,0\r\n" * 258, width=260,
         listing_lines=3, close_key="space",
         cells={(2, 1): WHITE, (259, 1): WHITE, (260, 1): YELLOW, (100, 2): BLUE,
                (100, 3): MONEY_GREEN}),
    Case("missing map", None),
    # Qt's own dialog changes into a folder of a one-character name instead of accepting the
    # typed full path of a file in it.
    Case("typed full path in a one-character folder", CORNER,
         moves=b"1,0\r\n0,-1\r\n-1,0\r\n0,0\r\n", width=4, listing_lines=4,
         cells={(3, 4): YELLOW}, subfolder=os.path.join("x", "q")),
]

SCREEN = (1920, 1080)
SCALES = ("1.5", "2")

# What a screen reader finds in the windows: each control's role and name, as AT-SPI tells them.
FORM1_ACCESSIBLE = ("frame", "Form1 – výpis mapy a trasa")
FORM1_CONTROLS = [
    ("panel", "Mapa a soubor tahů"),
    ("push button", "Změň font"),
    ("text", "Výpis mapy"),
    ("text", "Aktuální mapa"),
    ("push button", "Jiná mapa"),
    ("push button", "Start"),
    ("label", "Rozměr mapy :"),
    ("label", "Aktuální mapa:"),
    ("push button", "Konec"),
    ("label", "Aktuální soubor:"),
    ("text", "Aktuální soubor"),
    ("push button", "Jiný soubor"),
    ("text", "Seznam tahů"),
    ("push button", "Zobrazit graficky (další okno)"),
    ("scroll bar", "Posun okna vodorovně"),
    ("scroll bar", "Posun okna svisle"),
]
SHORTCUTS = {"Jiná mapa": "Ctrl+O", "Jiný soubor": "Ctrl+Shift+S", "Start": "F5", "Konec": "Ctrl+Q"}
LEGEND = ("Není silnice", "Silnice", "Bezpečná a pomalá trasa", "Projetá trasa", "Cíl",
          "Místo vstupu do cíle")
# The cell cursor's way from the picture's first cell, and the tooltip of each cell on the way.
CELL_TIPS = [
    ("Right", "Řádek 1, sloupec 2: „N“ – Projetá trasa"),
    ("Down", "Řádek 2, sloupec 2: „X“ – Není silnice"),
]
FORM2_ACCESSIBLE = ("dialog", "Form2 – obrázek mapy s legendou")
CORNER_REPORT = "Tahů: 4, cíl dosažen. Neprojeté buňky trasy: 1."
FORM2_CONTROLS = sorted(
    [("image", "Obrázek mapy"),
     ("label", "Na některých velkých mapách se občas projetá trasa zabarví do modra - no co se "
               "dá dělat."),
     ("label", "LEGENDA"), ("push button", "Zavřít"), ("label", CORNER_REPORT),
     ("scroll bar", "Posun okna vodorovně"), ("scroll bar", "Posun okna svisle")]
    + [("image", text) for text in LEGEND] + [("label", text) for text in LEGEND])


class Failure(Exception):
    pass


class SkipTest(Exception):
    pass


def die_with_parent():
    # A test runner that kills this script takes the X server and the program along.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def wait_until(what, probe, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.05)


class Display:
    """An Xvfb server on a free display number, optionally with a window manager, and a D-Bus
    session of its own for the accessibility bus."""

    def __init__(self, config_folder):
        self.processes = []
        self.env = dict(os.environ)
        self.env["QT_QPA_PLATFORM"] = "xcb"
        # Qt's file dialog keeps its state in the user's configuration; this one is the test's.
        self.env["XDG_CONFIG_HOME"] = config_folder
        self.folder = config_folder
        # What the server, the window manager and the program print, kept in the test's own folder.
        self.output = open(os.path.join(config_folder, "output.log"), "ab")

    def open(self, wm):
        self._start_server()
        self._start_session_bus()
        if wm != "none":
            self._start_wm(wm)

    def _start_session_bus(self):
        if not shutil.which("dbus-daemon"):
            raise Failure("dbus-daemon is not installed (script/bootstrap installs it)")
        # The accessibility bus keeps its socket in the runtime folder; each test has its own.
        runtime = os.path.join(self.folder, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime
        os.environ["XDG_RUNTIME_DIR"] = runtime
        read_end, write_end = os.pipe()
        try:
            bus = subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--print-address=%d" % write_end],
                pass_fds=[write_end], env=self.env, stdout=self.output, stderr=self.output,
                preexec_fn=die_with_parent)
        finally:
            os.close(write_end)
        self.processes.append(bus)
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            if not select.select([pipe], [], [], WAIT)[0]:
                raise Failure("dbus-daemon printed no address")
            address = pipe.readline().decode().strip()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # Qt speaks to assistive technology only when the accessibility bus is up as it starts;
        # pyatspi reads the session bus from this process's own environment.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        reply = self.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                          "/org/a11y/bus", "org.a11y.Bus.GetAddress"])
        # The registry, too, is up before the first program asks it, which it waits for.
        a11y_bus = reply.split('string "', 1)[1].split('"', 1)[0]
        self.run(["dbus-send", "--bus=" + a11y_bus, "--print-reply",
                  "--dest=org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                  "org.freedesktop.DBus.Peer.Ping"])

    def _start_server(self):
        if not shutil.which("Xvfb"):
            raise SkipTest("Xvfb is not installed (script/bootstrap installs it)")
        read_end, write_end = os.pipe()
        try:
            server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN,
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=[write_end], stdout=self.output, stderr=subprocess.PIPE,
                preexec_fn=die_with_parent)
        finally:
            os.close(write_end)
        self.processes.append(server)
        number = b""
        deadline = time.monotonic() + WAIT
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([pipe], [], [], left)[0]:
                    break
                chunk = pipe.read(16)
                if not chunk:
                    break
                number += chunk
        if not number.strip().isdigit():
            error = b""
            if server.poll() is not None:
                error = server.stderr.read()
            raise SkipTest("no X server could be started: " + error.decode(errors="replace")[-500:])
        self.env["DISPLAY"] = ":" + number.strip().decode()

    def _start_wm(self, wm):
        if not shutil.which(wm):
            raise Failure(f"window manager {wm} is not installed (script/bootstrap installs it)")
        self.processes.append(subprocess.Popen(
            [wm], env=self.env, stdout=self.output, stderr=self.output,
            preexec_fn=die_with_parent))
        wait_until(f"{wm} to manage the screen",
                   lambda: "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                   check=False))

    def run(self, command, check=True):
        done = subprocess.run(command, env=self.env, capture_output=True, timeout=WAIT)
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(command)} failed: {done.stderr.decode(errors='replace')}")
        return done.stdout.decode(errors="replace")

    def start(self, command, cwd, extra_env=None):
        return subprocess.Popen(command, cwd=cwd, env={**self.env, **(extra_env or {})},
                                stdout=self.output, stderr=self.output,
                                preexec_fn=die_with_parent)

    def close(self):
        for process in reversed(self.processes):
            stop(process)
        self.output.close()


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Desktop:
    """The program's windows on the display, and the user's input."""

    def __init__(self, display):
        self.display = display

    def windows(self):
        """The mapped windows of the program, by id, with their names."""
        out = self.display.run(["xdotool", "search", "--onlyvisible", "--class", "^trasa$"],
                               check=False)
        found = {}
        for window in out.split():
            found[window] = self.display.run(["xdotool", "getwindowname", window],
                                             check=False).strip()
        return found

    def wait_for(self, name):
        return wait_until(f"window {name!r}", lambda: next(
            (w for w, n in self.windows().items() if n == name), None))

    def wait_only(self, window, after):
        """Waits until `window` is the only mapped window of the program."""
        def only():
            return set(self.windows()) == {window}
        try:
            wait_until("the other windows to go", only)
        except Failure:
            raise Failure(f"after {after} windows other than the main window stay mapped: "
                          f"{self.windows()}")

    def open_menu(self, keys):
        """Presses `keys` and waits for the menu they open, a window of the program's without a
        name of its own."""
        before = set(self.windows())
        self.key(keys)
        try:
            wait_until("a menu", lambda: any(name == "trasa" for window, name in
                                             self.windows().items() if window not in before))
        except Failure:
            raise Failure(f"{keys} opens no menu")

    def wait_for_key(self, keys, name):
        """Presses `keys` and waits for the window `name` they open to have the keyboard focus,
        so that the next key reaches it and not the window below (a race without a window
        manager, where the program itself hands the focus over after mapping)."""
        self.key(keys)
        try:
            window = self.wait_for(name)
        except Failure:
            raise Failure(f"{keys} opens no window {name!r}")
        self.wait_focus(window)
        return window

    def wait_focused(self, name):
        """Waits for the window `name` and for it to have the keyboard focus."""
        window = self.wait_for(name)
        self.wait_focus(window)
        return window

    def wait_focus(self, window):
        wait_until(f"window {window} to have the keyboard focus", lambda: self.display.run(
            ["xdotool", "getwindowfocus"], check=False).strip() == window)

    def click(self, window, position):
        x, y = position
        self.display.run(["xdotool", "mousemove", "--window", window, str(x), str(y),
                          "click", "1"])

    def key(self, name):
        self.display.run(["xdotool", "key", name])

    def type(self, text):
        self.display.run(["xdotool", "type", "--delay", "5", text])

    def client_size(self, window):
        out = self.display.run(["xdotool", "getwindowgeometry", window])
        size = out.split("Geometry:")[1].split()[0]
        width, height = size.split("x")
        return int(width), int(height)

    def frame_extents(self, window):
        out = self.display.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], check=False)
        if "=" not in out:
            return (0, 0, 0, 0)
        return tuple(int(v) for v in out.split("=")[1].split(","))

    def outer_size(self, window):
        width, height = self.client_size(window)
        left, right, top, bottom = self.frame_extents(window)
        return width + left + right, height + top + bottom

    def frame_rect(self, window):
        """The window's frame on the screen: left, top, right, bottom, the last two exclusive."""
        out = self.display.run(["xwininfo", "-id", window])
        fields = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        x, y = int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])
        width, height = int(fields["Width"]), int(fields["Height"])
        left, right, top, bottom = self.frame_extents(window)
        return x - left, y - top, x + width + right, y + height + bottom

    def has_icon(self, window):
        out = self.display.run(["xprop", "-id", window, "-notype", "-len", "16", "_NET_WM_ICON"],
                               check=False)
        return "=" in out

    def frame_request(self, window):
        """What the window asks of the window manager for its frame: its type and Motif hints."""
        out = self.display.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE", "_MOTIF_WM_HINTS"])
        return [line.split("=", 1)[-1].strip() for line in out.splitlines()]

    def screenshot(self, window):
        """The window's client area as rows of (r, g, b)."""
        data = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], env=self.display.env,
                              capture_output=True, timeout=WAIT, check=True).stdout
        return parse_ppm(data)


def parse_ppm(data):
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    at += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure(f"unexpected screenshot format {fields}")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at:at + width * height * 3]
    return [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]


def text_lines(image, area):
    """The number of lines of dark text in `area` (left, top, width, height) of the image: runs of
    pixel rows with dark pixels, separated by rows without."""
    left, top, width, height = area
    lines = 0
    inked_before = False
    for y in range(top, top + height):
        inked = any(max(image[y][x]) < 100 for x in range(left, left + width))
        if inked and not inked_before:
            lines += 1
        inked_before = inked
    return lines


class Accessibility:
    """The program's windows as a screen reader sees them, through AT-SPI."""

    def __init__(self, process):
        try:
            import pyatspi
        except ImportError:
            raise Failure("pyatspi is not installed (script/bootstrap installs python3-pyatspi)")
        self.pyatspi = pyatspi
        self.pid = process.pid

    def application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        return next((app for app in children(desktop) if app.get_process_id() == self.pid), None)

    def window(self, name):
        """The program's top-level object whose name starts with `name`."""
        def find():
            app = self.application()
            return app and next((w for w in children(app) if (w.name or "").startswith(name)),
                                None)
        return wait_until(f"the accessible window {name!r}", find)

    def control(self, window, name, role=None):
        return next((c for c in children(window) if c.name == name
                     and (role is None or c.getRoleName() == role)), None)

    def focused(self, accessible):
        accessible.clear_cache()
        return accessible.getState().contains(self.pyatspi.STATE_FOCUSED)

    def find(self, accessible, name):
        """The object named `name` anywhere below `accessible`."""
        for child in children(accessible):
            if child.name == name:
                return child
            found = self.find(child, name)
            if found:
                return found
        return None

    def tips(self):
        """The texts of the tooltips shown."""
        return [w.name for w in children(self.application()) if w.getRoleName() == "tool tip"
                and w.getState().contains(self.pyatspi.STATE_SHOWING)]

    def wait_tip(self, accessible, tip):
        """Waits until `tip` is shown as a tooltip and is the accessible's description."""
        def told():
            accessible.clear_cache()
            return accessible.description == tip and tip in self.tips()
        try:
            wait_until(f"the tip {tip!r}", told)
        except Failure:
            raise Failure(f"{accessible.name!r} is described as {accessible.description!r}, "
                          f"the tooltips shown are {self.tips()}; expected {tip!r}")

    def extents(self, accessible):
        box = accessible.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.x + box.width, box.y + box.height

    def view(self, window):
        """The part of the window that its scroll bars leave: left, top, right, bottom."""
        left, top, right, bottom = self.extents(window)
        for name, side in (("Posun okna svisle", 2), ("Posun okna vodorovně", 3)):
            bar = self.control(window, name, "scroll bar")
            bar.clear_cache()
            if bar.getState().contains(self.pyatspi.STATE_SHOWING):
                edge = self.extents(bar)[side - 2]
                right, bottom = (edge, bottom) if side == 2 else (right, edge)
        return left, top, right, bottom

    def tab_to(self, desktop, window, name):
        """Presses Tab until the control `name` of the window has the focus; its place then."""
        control = self.control(window, name)
        for _ in range(12):
            if self.focused(control):
                return self.extents(control)
            desktop.key("Tab")
            time.sleep(0.1)
        raise Failure(f"Tab never reaches {name!r}")

    def labelled_by(self, accessible):
        return [relation.getTarget(i).name for relation in accessible.getRelationSet()
                if relation.getRelationType() == self.pyatspi.RELATION_LABELLED_BY
                for i in range(relation.getNTargets())]


def children(accessible):
    accessible.clear_cache()
    found = (accessible.getChildAtIndex(i) for i in range(accessible.childCount))
    return [child for child in found if child is not None]


def roles_and_names(window):
    return sorted((child.getRoleName(), child.name) for child in children(window))


def check_accessibility(display, program, folder):
    """Every control of both windows named, in a fitting role; the picture described; the
    shortcuts."""
    desktop = Desktop(display)
    map_path = os.path.join(folder, "mapa.txt")
    with open(map_path, "wb") as out:
        out.write(CORNER)
    app = display.start([program, map_path, os.path.join(folder, "tahy")], cwd=folder,
                        extra_env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    try:
        tree = Accessibility(app)
        form1 = desktop.wait_for("Form1")
        window = tree.window(FORM1_ACCESSIBLE[1])
        if (window.getRoleName(), window.name) != FORM1_ACCESSIBLE:
            raise Failure(f"Form1 is a {window.getRoleName()} named {window.name!r}")
        found = roles_and_names(window)
        if found != sorted(FORM1_CONTROLS):
            raise Failure(f"Form1's controls are {found}")
        for field, label in (("Aktuální mapa", "Aktuální mapa:"),
                             ("Aktuální soubor", "Aktuální soubor:")):
            labels = tree.labelled_by(tree.control(window, field, "text"))
            if labels != [label]:
                raise Failure(f"the field {field!r} is labelled by {labels}")

        # Keys that change no caption, each told in its button's tooltip.
        for button, keys in SHORTCUTS.items():
            control = tree.control(window, button, "push button")
            if control.description != f"{button} ({keys})":
                raise Failure(f"the button {button!r} is described as {control.description!r}")
        desktop.wait_focus(form1)
        for keys, title in (("ctrl+o", "Otevřít"), ("ctrl+shift+s", "Uložit jako")):
            desktop.wait_for_key(keys, title)
            desktop.key("Escape")
            desktop.wait_only(form1, f"cancelling the dialog that {keys} opened")
            desktop.wait_focus(form1)
        form2 = desktop.wait_for_key("F5", "Form2")
        for keys, title in (("ctrl+plus", "Zvětšení 4×"), ("ctrl+s", "Uložit obrázek")):
            desktop.wait_for_key(keys, title)
            desktop.key("Escape")
            wait_until(f"the window that {keys} opened to close",
                       lambda: set(desktop.windows()) == {form1, form2})
            desktop.wait_focus(form2)
        picture_window = tree.window(FORM2_ACCESSIBLE[1])
        if picture_window.getRoleName() != FORM2_ACCESSIBLE[0]:
            raise Failure(f"Form2 is a {picture_window.getRoleName()}")
        found = roles_and_names(picture_window)
        if found != FORM2_CONTROLS:
            raise Failure(f"Form2's controls are {found}")
        picture = tree.control(picture_window, "Obrázek mapy", "image")
        wanted = "Obrázek 4 × 4 buněk. " + CORNER_REPORT
        if picture.description != wanted:
            raise Failure(f"the picture is described as {picture.description!r}, "
                          f"expected {wanted!r}")
        # The report reaches a screen reader as the window opens, with the focus on "Zavřít".
        close = tree.control(picture_window, "Zavřít", "push button")
        for described in (picture_window, close):
            if described.description != CORNER_REPORT:
                raise Failure(f"{described.name!r} is described as {described.description!r}")
        if not tree.focused(close):
            raise Failure("\"Zavřít\" has no focus as Form2 opens")
        check_cell_cursor(desktop, tree, form2, picture_window)
        tree.tab_to(desktop, picture_window, "Zavřít")
        desktop.key("Return")
        desktop.wait_only(form1, "closing Form2")
        desktop.wait_focus(form1)
        desktop.key("ctrl+q")
        try:
            app.wait(WAIT)
        except subprocess.TimeoutExpired:
            raise Failure("Ctrl+Q does not end the program")
    finally:
        stop(app)


def check_cell_cursor(desktop, tree, form2, picture_window):
    """Tab after "Zavřít" reaches the picture; the arrow keys move a cell cursor whose cell's
    tooltip is shown and told; the Menu key and Shift+F10 open the picture's menu, which opens the
    magnifier; the same in the magnifier."""
    windows = set(desktop.windows())
    picture = tree.control(picture_window, "Obrázek mapy", "image")
    tree.tab_to(desktop, picture_window, "Obrázek mapy")
    for keys, tip in CELL_TIPS:
        desktop.key(keys)
        tree.wait_tip(picture, tip)
    # The cursor's frame around the last cell, inside the cell's own colour.
    side = 600 // 4
    image = desktop.screenshot(form2)
    left, top = IMAGE1[0] + side, IMAGE1[1] + side
    centre = image[top + side // 2][left + side // 2]
    edge = image[top + side // 2][left]
    if centre != MONEY_GREEN or edge == MONEY_GREEN:
        raise Failure(f"the cursor's cell shows {centre} with the edge {edge}")
    # The menu opens from the keyboard, and its "Zvětšit" opens the magnifier.
    desktop.open_menu("Menu")
    desktop.key("Escape")
    wait_until("the menu to close", lambda: set(desktop.windows()) == windows)
    desktop.open_menu("shift+F10")
    desktop.key("Down")
    desktop.key("Down")
    zoom = desktop.wait_for_key("Return", "Zvětšení 4×")
    magnified = tree.find(tree.window("Zvětšení"), "Zvětšený obrázek mapy")
    for keys, tip in CELL_TIPS:
        desktop.key(keys)
        tree.wait_tip(magnified, tip)
    desktop.open_menu("Menu")
    desktop.key("Down")
    desktop.wait_for_key("Return", "Zvětšení 5×")
    desktop.key("Escape")
    wait_until("the magnifier to close", lambda: zoom not in desktop.windows())
    desktop.wait_focus(form2)


def run_case(display, program, case, folder):
    desktop = Desktop(display)
    folder = os.path.join(folder, case.subfolder)
    os.makedirs(folder, exist_ok=True)
    map_path = os.path.join(folder, "mapa.txt")
    moves_path = os.path.join(folder, "tahy")  # the program appends .txt
    if case.map_bytes is not None:
        with open(map_path, "wb") as out:
            out.write(case.map_bytes)
    app = display.start([program], cwd=folder)
    try:
        drive(desktop, app, case, map_path, moves_path)
    finally:
        stop(app)


def drive(desktop, app, case, map_path, moves_path):
    form1 = desktop.wait_for("Form1")
    wait_until(f"Form1's outer size {FORM1_SIZE}",
               lambda: desktop.outer_size(form1) == FORM1_SIZE)

    if not desktop.has_icon(form1):
        raise Failure("Form1 has no _NET_WM_ICON")

    if case.font_first:
        # At start-up the focus is on "Změň font".
        desktop.wait_focus(form1)
        desktop.key("Return")
        desktop.wait_focused("Písmo")
        desktop.key("Escape")
        desktop.wait_only(form1, "cancelling the font dialog")
        desktop.wait_focus(form1)
        # Return in the size field, reached through its label's key in Qt's Czech texts,
        # confirms the dialog.
        desktop.key("Return")
        desktop.wait_focused("Písmo")
        desktop.key("alt+v")
        desktop.type("12")
        desktop.key("Return")
        desktop.wait_only(form1, "Return in the font dialog's size field")
        desktop.wait_focus(form1)

    # Qt's own titles, in Czech.
    for button, path, title in (("Jiná mapa", map_path, "Otevřít"),
                                ("Jiný soubor", moves_path, "Uložit jako")):
        desktop.click(form1, BUTTONS[button])
        desktop.wait_focused(title)
        desktop.type(path)
        # Give the name field's completer the chance to show its list, as it does for a user.
        time.sleep(0.5)
        desktop.key("Return")
        desktop.wait_only(form1, f"confirming the file dialog of {button!r}")
        # The keyboard is back with the main window, also without a window manager.
        desktop.wait_focus(form1)

    desktop.click(form1, BUTTONS["Start"])
    if case.map_bytes is None:
        # The error box bears the program title.
        desktop.wait_focused("trasa")
        desktop.key("Return")
        desktop.wait_only(form1, "confirming the error box")
        desktop.wait_focus(form1)
        if os.path.exists(moves_path + ".txt"):
            raise Failure("a run without a map wrote a move file")
    else:
        form2 = desktop.wait_for("Form2")
        wait_until(f"Form2's outer size {FORM2_SIZE}",
                   lambda: desktop.outer_size(form2) == FORM2_SIZE)
        # Form2 asks the window manager for the same frame as Form1, minimise and maximise
        # buttons included.
        if desktop.frame_request(form2) != desktop.frame_request(form1):
            raise Failure(f"Form2 asks for the frame {desktop.frame_request(form2)}, Form1 for "
                          f"{desktop.frame_request(form1)}")
        with open(moves_path + ".txt", "rb") as moves:
            written = moves.read()
        if written != case.moves:
            raise Failure(f"move file holds {written[:80]!r}..., expected {case.moves[:80]!r}...")
        picture = desktop.screenshot(form2)
        side = 600 // case.width
        for (column, row), colour in case.cells.items():
            x = IMAGE1[0] + (column - 1) * side + side // 2
            y = IMAGE1[1] + (row - 1) * side + side // 2
            if picture[y][x] != colour:
                raise Failure(f"cell {column}, {row} is {picture[y][x]}, expected {colour}")
        # The focus is on "Zavřít", the window's only button.
        desktop.wait_focus(form2)
        if not desktop.has_icon(form2):
            raise Failure("Form2 has no _NET_WM_ICON")
        desktop.key(case.close_key)
        desktop.wait_only(form1, f"closing Form2 with {case.close_key}")
        desktop.wait_focus(form1)

    listing = desktop.screenshot(form1)
    # Inside Memo1's border and scroll bars.
    left, top, width, height = MEMO1
    shown = text_lines(listing, (left + 4, top + 4, width - 26, height - 26))
    if shown != case.listing_lines:
        raise Failure(f"the listing shows {shown} lines of text, expected {case.listing_lines}")
    if app.poll() is not None:
        raise Failure(f"the program ended with status {app.returncode}")


def within(place, area):
    return (place[0] >= area[0] and place[1] >= area[1] and place[2] <= area[2]
            and place[3] <= area[3])


def wait_in_view(tree, window, name):
    """Waits until the control `name` lies wholly inside the window's view."""
    control = tree.control(window, name)
    try:
        wait_until(f"{name!r} in the view",
                   lambda: within(tree.extents(control), tree.view(window)))
    except Failure:
        raise Failure(f"{name!r} at {tree.extents(control)} lies outside the view "
                      f"{tree.view(window)}")


def check_scale(display, program, scale, folder):
    """Both frames inside the screen at a scale factor; the windows still work by keyboard, and
    the cut-off view follows Tab."""
    desktop = Desktop(display)
    app = display.start([program], cwd=folder, extra_env={
        "QT_SCALE_FACTOR": scale, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    try:
        tree = Accessibility(app)
        form1 = desktop.wait_for("Form1")
        inside = lambda window: lambda: (lambda r: r[0] >= 0 and r[1] >= 0 and r[2] <= SCREEN[0]
                                         and r[3] <= SCREEN[1])(desktop.frame_rect(window))
        try:
            wait_until("Form1's frame inside the screen", inside(form1))
        except Failure:
            raise Failure(f"Form1's frame {desktop.frame_rect(form1)} leaves the screen {SCREEN}")
        factor = float(scale)
        desktop.click(form1, (round(BUTTON2[0] * factor), round(BUTTON2[1] * factor)))
        form2 = desktop.wait_for("Form2")
        try:
            wait_until("Form2's frame inside the screen", inside(form2))
        except Failure:
            raise Failure(f"Form2's frame {desktop.frame_rect(form2)} leaves the screen {SCREEN}")
        desktop.wait_focus(form2)
        # Tab leads through the picture back to "Zavřít".
        picture_window = tree.window(FORM2_ACCESSIBLE[1])
        tree.tab_to(desktop, picture_window, "Obrázek mapy")
        tree.tab_to(desktop, picture_window, "Zavřít")
        wait_in_view(tree, picture_window, "Zavřít")
        desktop.key("Return")
        desktop.wait_only(form1, "closing Form2")
        desktop.wait_focus(form1)
        window = tree.window(FORM1_ACCESSIBLE[1])
        tree.tab_to(desktop, window, "Konec")
        wait_in_view(tree, window, "Konec")
    finally:
        stop(app)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--wm", default="none")
    args = parser.parse_args()
    for tool in ("xdotool", "xprop", "xwininfo", "import"):
        if not shutil.which(tool):
            print(f"FAIL: {tool} is not installed (script/bootstrap installs it)")
            return 1
    # ctest ends a test that runs too long with a signal; clean up on that path too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))

    failed = 0
    config = tempfile.TemporaryDirectory()
    display = Display(config.name)
    program = os.path.abspath(args.program)
    try:
        display.open(args.wm)
        checks = [(case.name, lambda folder, case=case: run_case(display, program, case, folder))
                  for case in CASES]
        checks.append(("names and roles for assistive technology",
                       lambda folder: check_accessibility(display, program, folder)))
        checks += [(f"both frames on the screen at scale {scale}",
                    lambda folder, scale=scale: check_scale(display, program, scale, folder))
                   for scale in SCALES]
        for name, check in checks:
            with tempfile.TemporaryDirectory() as folder:
                try:
                    check(folder)
                    print(f"PASS: {name}")
                except (Failure, subprocess.SubprocessError) as error:
                    print(f"FAIL: {name}: {error}")
                    failed += 1
    except SkipTest as skip:
        print(f"SKIP: {skip}")
        return SKIPPED
    except Failure as error:
        print(f"FAIL: {error}")
        return 1
    finally:
        display.close()
        config.cleanup()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
