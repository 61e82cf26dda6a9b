#!/usr/bin/env python3
"""The frame's cost at several window sizes, software renderer, offscreen.

Runs `sneakypuff play --scene N --bench-frames F --window WxH` at each size, the sizes
interleaved round after round so that a busy machine weighs on all of them alike, and prints
the medians: frame CPU, the bare replay of the same draw calls, the bare copies of the same
pictures already at their on-screen sizes in the window's format, and per million pixels.

Targets (not asserted anywhere): per-pixel frame CPU at every size at most 1.3 x that at
1920x1080, and at most 1.3 x the bare copies' at the same size.

    bench/window_sizes.py [--binary build/release/sneakypuff]... [--scene 1] [--rounds 5]

Several --binary options compare builds: each size is run with each build in turn.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

SIZES = ["1280x720", "1632x918", "1920x1080", "2400x1080", "3840x2160"]


def run(binary, scene, frames, size, prefs_dir):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_FRAMEBUFFER_ACCELERATION="0",
               SDL_RENDER_DRIVER="software", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([binary, "play", "--scene", str(scene), "--bench-frames", str(frames), "--window", size,
                          "--prefs", os.path.join(prefs_dir, "prefs.db")],
                         env=env, capture_output=True, text=True, check=True).stdout
    figures = {}
    for key, pattern in [("frame", r"frame CPU:\s+median ([\d.]+)"), ("replay", r"bare loop:\s+median ([\d.]+)"),
                         ("copies", r"bare copies:\s+median ([\d.]+)")]:
        m = re.search(pattern, out)
        if m:
            figures[key] = float(m.group(1))
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", action="append")
    parser.add_argument("--scene", type=int, default=1)
    parser.add_argument("--frames", type=int, default=600)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--sizes", nargs="*", default=SIZES)
    args = parser.parse_args()
    binaries = args.binary or ["build/release/sneakypuff"]
    all_results = {b: {size: [] for size in args.sizes} for b in binaries}
    with tempfile.TemporaryDirectory() as prefs_dir:
        for _ in range(args.rounds):
            for size in args.sizes:
                for b in binaries:
                    folder = os.path.join(prefs_dir, str(binaries.index(b)))
                    os.makedirs(folder, exist_ok=True)
                    all_results[b][size].append(run(b, args.scene, args.frames, size, folder))
    for b in binaries:
        print(b)
        table(args, all_results[b])


def table(args, results):
    def median(size, key):
        values = [r[key] for r in results[size] if key in r]
        return statistics.median(values) if values else None
    reference = None
    if "1920x1080" in results:
        reference = median("1920x1080", "frame") / 1920 / 1080 * 1e6
    print(f"scene {args.scene}, {args.frames} frames, medians of {args.rounds} interleaved rounds")
    print("| Window | Frame CPU | Replay | Bare copies | Frame per Mpx | vs 1920x1080 | vs bare copies |")
    print("|---|---|---|---|---|---|---|")
    for size in args.sizes:
        w, h = (int(v) for v in size.split("x"))
        mpx = w * h / 1e6
        frame, replay, copies = median(size, "frame"), median(size, "replay"), median(size, "copies")
        per = frame / mpx
        vs_ref = f"{per / reference:.2f}" if reference else "-"
        vs_bare = f"{frame / copies:.2f}" if copies else "-"
        fmt = lambda v: f"{v:.2f} ms" if v is not None else "-"
        print(f"| {w} x {h} | {fmt(frame)} | {fmt(replay)} | {fmt(copies)} | {per:.2f} ms | {vs_ref} | {vs_bare} |")


if __name__ == "__main__":
    sys.exit(main())
