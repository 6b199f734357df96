#!/usr/bin/env python3
"""Start-up to the first presented frame, headless: the time from starting
the game until the trace line of tick 1 (written right after that tick's
frame was presented) can be read. The trace goes to a terminal so that it is
written line by line; the run's shutdown is not counted.

usage: bench/first_frame.py PATH/TO/varnel [RUNS]   prints each run and the median, in ms"""
import os
import pty
import statistics
import subprocess
import sys
import time

game = os.path.abspath(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
times = []
for _ in range(runs + 1):  # the first run warms the file cache and is not counted
    master, slave = pty.openpty()
    start = time.perf_counter()
    proc = subprocess.Popen([game, "--headless", "--frames", "2", "--trace", "-"], stdout=slave,
                            stderr=subprocess.DEVNULL, cwd=os.path.dirname(game))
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
    if b'"frame":1' not in seen:
        sys.exit("no trace line for tick 1")
    times.append(elapsed)
times = times[1:]
print("runs (ms):", " ".join(f"{t:.1f}" for t in times))
print(f"start-up to first presented frame, headless: median {statistics.median(times):.1f} ms "
      f"(min {min(times):.1f}, max {max(times):.1f})")
