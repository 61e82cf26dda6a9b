#!/usr/bin/env python3
"""Time to the first frame: the game's very first start (nothing kept beside the settings), a
later start (its pictures kept: each game run plays 60 frames, time for the first
start to make its drafts in full and keep them), and a bare SDL program (bench/bare_start), launched in turn
round after round, on all cores and on two (taskset -c 0,1). Each is timed from just before it
is launched to the moment it says it presented its first frame (CLOCK_MONOTONIC, which
Python's time.monotonic reads too). Prints the medians and the ratios to the bare program.

Target (not asserted anywhere): the first start at most 2.5 x the bare program, both ways.

    bench/first_start.py [--binary build/release/sneakypuff] [--bare build/release/bench/sp_bare_start]
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time

ENV = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_FRAMEBUFFER_ACCELERATION="0", SDL_RENDER_DRIVER="software",
           SDL_AUDIODRIVER="dummy")


def timed(command):
    started = time.monotonic()
    out = subprocess.run(command, env=ENV, capture_output=True, text=True, check=True).stdout
    return (float(re.search(r"monotonic ([\d.]+) s", out).group(1)) - started) * 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", action="append", help="the game; several compare builds, run in turn")
    parser.add_argument("--bare", default="build/release/bench/sp_bare_start")
    parser.add_argument("--scene", type=int, default=0)
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--window", default="1920x1080")
    args = parser.parse_args()
    binaries = args.binary or ["build/release/sneakypuff"]
    w, h = args.window.split("x")
    for cores in (None, "0,1"):
        pin = ["taskset", "-c", cores] if cores else []
        figures = {"bare": []}
        for b in binaries:
            figures[(b, "first")], figures[(b, "later")] = [], []
        for _ in range(args.rounds):
            for b in binaries:
                folder = tempfile.mkdtemp()
                try:
                    game = pin + [b, "play", "--scene", str(args.scene), "--bench-frames", "60", "--window",
                                  args.window, "--prefs", os.path.join(folder, "prefs.db")]
                    figures[(b, "first")].append(timed(game))
                    figures["bare"].append(timed(pin + [args.bare, w, h]))
                    figures[(b, "later")].append(timed(game))
                finally:
                    shutil.rmtree(folder, ignore_errors=True)
        bare = statistics.median(figures["bare"])
        label = f"taskset -c {cores}" if cores else "all cores"
        print(f"{label}: medians of {args.rounds} rounds, scene {args.scene}, {args.window}")
        print(f"  bare SDL program {bare:7.1f} ms")
        for b in binaries:
            for key in ("first", "later"):
                m = statistics.median(figures[(b, key)])
                print(f"  {b} {key:6s} {m:7.1f} ms  ({m / bare:.1f} x bare)")


if __name__ == "__main__":
    main()
