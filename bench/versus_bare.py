#!/usr/bin/env python3
"""The game's cost side by side with a bare SDL2 program (bench/bare_sdl.c,
built as varnel-bare-sdl beside the game) that does the least such a game must
do: an audio device, a pad, events polled and a frame presented each tick.

Runs the game and the bare program in turn (game, bare, game, bare, ...) so
that both see the same machine, and prints the medians and their ratios:
  CPU of one core over SECONDS of each screen in a real window under Xvfb
  (from /proc/PID/stat, after 3 s to settle): the bout at x1, the title and
  the loadout against the 4-rectangle baseline; the bout at --scale 2, 3, 4
  and in full screen against SDL's software renderer stretching a streaming
  texture as far;
  start-up to the first presented frame, headless (the first line each
  writes after presenting its first frame, read through a terminal);
  peak resident memory of a 10,000-tick run, headless (a third of a second:
  the tune is then still being decoded), and of the bout in the window
  (the tune decoded whole).

usage: bench/versus_bare.py PATH/TO/varnel [RUNS [SECONDS [FIGURE ...]]]
FIGURE: bout title loadout scale2 scale3 scale4 fullscreen startup memory windowmemory
(default: all)"""
import os
import pty
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

game = os.path.abspath(sys.argv[1])
bare = os.path.join(os.path.dirname(game), "varnel-bare-sdl")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 20
wanted = sys.argv[4:] or ["bout", "title", "loadout", "scale2", "scale3", "scale4", "fullscreen", "startup",
                          "memory", "windowmemory"]
work = tempfile.mkdtemp(prefix="varnel-versus.")

# Training with the first magic weapon; player 1 holds Down and Z (casting
# again and again), player 2's pad holds its stick down and its first button.
TO_LOADOUT = ["0 pad attach", "2 mouse down left 50 150", "2 mouse up left 50 150", "4 mouse down left 507 312",
              "4 mouse up left 507 312"]
START_BOUT = ["mouse down left 320 40", "mouse up left 320 40", "mouse down left 319 455",
              "mouse up left 319 455", "key Down down", "key Z down", "pad axis 1 32767", "pad button 0 down"]


def replay(name, lines):
    path = os.path.join(work, name)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def bout_lines(first):
    """The bout's start from tick `first` on, as in bench/whole_program.sh."""
    at = [first, first, first + 1, first + 1, first + 3, first + 3, first + 3, first + 3]
    return [f"{t} {line}" for t, line in zip(at, START_BOUT)]


title_replay = replay("title.txt", ["0 pad attach"])
loadout_replay = replay("loadout.txt", TO_LOADOUT)
bout_replay = replay("bout.txt", TO_LOADOUT + bout_lines(5))
# Full screen through the settings page: the settings button, the check box,
# save; then the game menu's page and training as above.
full_replay = replay("fullscreen.txt", [
    "0 pad attach", "2 mouse down left 160 360", "2 mouse up left 160 360", "4 mouse down left 430 252",
    "4 mouse up left 430 252", "6 mouse down left 470 392", "6 mouse up left 470 392",
    "10 mouse down left 50 150", "10 mouse up left 50 150", "12 mouse down left 507 312",
    "12 mouse up left 507 312"] + bout_lines(14))

ticks = int(seconds * 60 + 600)
# name: (display, game's arguments, bare program's arguments)
figures = {
    "bout": ("window", ["--replay", bout_replay], ["--rects"]),
    "title": ("window", ["--replay", title_replay], ["--rects"]),
    "loadout": ("window", ["--replay", loadout_replay], ["--rects"]),
    "scale2": ("window", ["--scale", "2", "--replay", bout_replay], ["--scale", "2"]),
    "scale3": ("window", ["--scale", "3", "--replay", bout_replay], ["--scale", "3"]),
    "scale4": ("window", ["--scale", "4", "--replay", bout_replay], ["--scale", "4"]),
    "fullscreen": ("desktop", ["--replay", full_replay], ["--fullscreen"]),
}
labels = {
    "bout": "bout in a window, x1 (CPU %)",
    "title": "title screen in a window, x1 (CPU %)",
    "loadout": "loadout screen in a window, x1 (CPU %)",
    "scale2": "bout, --scale 2, no graphics card (CPU %)",
    "scale3": "bout, --scale 3, no graphics card (CPU %)",
    "scale4": "bout, --scale 4, no graphics card (CPU %)",
    "fullscreen": "bout in full screen 1920x1080, no graphics card (CPU %)",
    "startup": "start-up to the first frame, headless (ms)",
    "memory": "peak memory, 10,000-tick run, headless (MiB)",
    "windowmemory": "peak memory, bout in a window, x1 (MiB)",
}

servers = {}


def start_xvfb(size):
    for n in range(121, 160):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", f"{size}x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):
                if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    break
                time.sleep(0.1)
            return f":{n}", proc
    sys.exit("no free X display")


def cpu_percent(command, display, peak=False):
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            cwd=os.path.dirname(game))
    hz = os.sysconf("SC_CLK_TCK")

    def used():
        with open(f"/proc/{proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / hz

    def high_water_mib():
        with open(f"/proc/{proc.pid}/status") as f:
            return next(int(line.split()[1]) for line in f if line.startswith("VmHWM:")) / 1024

    try:
        time.sleep(3)
        u0, t0 = used(), time.monotonic()
        time.sleep(seconds)
        u1, t1 = used(), time.monotonic()
        high = high_water_mib()
    finally:
        proc.send_signal(signal.SIGKILL)
        proc.wait()
    return high if peak else (u1 - u0) / (t1 - t0) * 100


def first_frame_ms(command):
    master, slave = pty.openpty()
    start = time.perf_counter()
    proc = subprocess.Popen(command, stdout=slave, stderr=subprocess.DEVNULL, cwd=os.path.dirname(game))
    os.close(slave)
    seen = b""
    while b"\n" not in seen:
        chunk = os.read(master, 4096)
        if not chunk:
            break
        seen += chunk
    elapsed = (time.perf_counter() - start) * 1000
    proc.wait()
    os.close(master)
    if b"frame" not in seen:
        sys.exit(f"no first-frame line from {command[0]}")
    return elapsed


def peak_mib(command):
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            cwd=os.path.dirname(game))
    _, _, usage = os.wait4(proc.pid, 0)
    return usage.ru_maxrss / 1024


def measure(name):
    if name == "startup":
        return (first_frame_ms([game, "--headless", "--frames", "2", "--trace", "-"]),
                first_frame_ms([bare, "--headless", "--frames", "2"]))
    if name == "memory":
        return (peak_mib([game, "--headless", "--replay", bout_replay, "--frames", "10000"]),
                peak_mib([bare, "--headless", "--frames", "10000"]))
    peak = name == "windowmemory"
    kind, game_args, bare_args = figures["bout" if peak else name]
    if kind not in servers:
        servers[kind] = start_xvfb("2560x1920" if kind == "window" else "1920x1080")
    display = servers[kind][0]
    return (cpu_percent([game, "--frames", str(ticks)] + game_args, display, peak),
            cpu_percent([bare] + bare_args, display, peak))


results = {name: [] for name in wanted}
try:
    if "startup" in wanted:  # warm the file cache
        measure("startup")
    for run in range(runs):
        for name in wanted:
            results[name].append(measure(name))
            a, b = results[name][-1]
            print(f"run {run + 1} {name}: game {a:.2f}, bare {b:.2f}", file=sys.stderr, flush=True)
finally:
    for _, proc in servers.values():
        proc.terminate()
        proc.wait()
    shutil.rmtree(work, ignore_errors=True)

print(f"{'figure':58} {'Varnel':>8} {'bare':>8} {'ratio':>6}   (medians of {runs}; CPU over {seconds:g} s)")
for name in wanted:
    game_median = statistics.median(a for a, _ in results[name])
    bare_median = statistics.median(b for _, b in results[name])
    ratio = statistics.median(a / b for a, b in results[name] if b > 0)
    print(f"{labels[name]:58} {game_median:8.2f} {bare_median:8.2f} {ratio:6.2f}")
