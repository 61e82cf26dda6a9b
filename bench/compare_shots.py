#!/usr/bin/env python3
"""Every screenshot of scripts/make-screenshots, from two builds, compared pixel for pixel.

Each scene as it opens and each scripted state, at 20:9 (2400x1080), 16:9 (1920x1080) and
4:3 (1440x1080), made by BEFORE and by AFTER (which also writes the boxes of the texts it
drew: `play --text-boxes`), then compared by the `shot_diff` tool: a shot passes when it is
the same, or when every pixel that differs differs by at most 1 in each channel and lies on a
text's box (what a change to how texts are blended may move, nothing else).

    bench/compare_shots.py --before OLD/sneakypuff --after build/release/sneakypuff [--shot-diff build/release/bench/shot_diff]
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WINDOWS = {"20:9": "2400x1080", "16:9": "1920x1080", "4:3": "1440x1080"}


def shots():
    """(scene, seconds, script) of every `shot` line in scripts/make-screenshots."""
    text = open(os.path.join(ROOT, "scripts", "make-screenshots")).read()
    found = []
    # Each scene as it opens (the loop over scenes 0-4), then the scripted states.
    opening = re.search(r'for scene in ([\d ]+); do\s*\n\s*shot "\$phone" "\$scene" \S+ ([\d.]+)', text)
    for scene in opening.group(1).split():
        found.append((scene, opening.group(2), ""))
    for scene, seconds, script in re.findall(r'^shot "\$phone" (\d+) \S+ ([\d.]+) (\S+)$', text, re.M):
        found.append((scene, seconds, script))
    return found


def take(binary, window, scene, seconds, script, out, boxes):
    with tempfile.TemporaryDirectory() as prefs:
        args = [binary, "play", "--window", window, "--scene", scene, "--prefs", os.path.join(prefs, "prefs.db"),
                "--screenshot", out, "--frames", str(int(float(seconds) * 60 + 0.5))]
        if script:
            args += ["--script", os.path.join(ROOT, "scripts", "shots", script + ".txt")]
        if boxes:
            args += ["--text-boxes", boxes]
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_FRAMEBUFFER_ACCELERATION="0", SDL_AUDIODRIVER="dummy")
        subprocess.run(args, env=env, cwd=ROOT, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--before", required=True)
    parser.add_argument("--after", required=True)
    parser.add_argument("--shot-diff", default=os.path.join(ROOT, "build", "release", "bench", "shot_diff"))
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    args = parser.parse_args()
    args.before, args.after, args.shot_diff = map(os.path.abspath, (args.before, args.after, args.shot_diff))
    failed = 0
    with tempfile.TemporaryDirectory() as tmp, concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        work = []
        for ratio, window in WINDOWS.items():
            for scene, seconds, script in shots():
                name = f"{ratio.replace(':', 'x')}-scene{scene}-{script or 'open'}-{seconds}"
                before, after = os.path.join(tmp, name + "-before.png"), os.path.join(tmp, name + "-after.png")
                boxes = os.path.join(tmp, name + ".boxes")
                jobs = [pool.submit(take, args.before, window, scene, seconds, script, before, None),
                        pool.submit(take, args.after, window, scene, seconds, script, after, boxes)]
                work.append((f"{ratio} scene {scene} {script or 'opening'} {seconds} s", before, after, boxes, jobs))
        for label, before, after, boxes, jobs in work:
            for job in jobs:
                job.result()
            result = subprocess.run([args.shot_diff, before, after, boxes], capture_output=True, text=True)
            failed += result.returncode != 0
            print(f"{label}: {result.stdout.strip() or result.stderr.strip()}" + (" FAIL" if result.returncode else ""))
    print(f"compare_shots: {len(work)} shots, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
