#!/usr/bin/env python3
"""How the engine's unloading and destroying costs grow from 10 to 10,000 objects.

Runs the growth benchmarks of `sp_bench` (bench/engine_growth_bench.cpp) and the engine frame
beside them, each build in turn round after round so that a busy machine weighs on all of them
alike, and prints the median time of each case per build, with the ratio of 10,000 to 1,000
(10 for a linear cost, 100 for a quadratic one).

    bench/growth.py [--binary build/release/bench/sp_bench]... [--rounds 3]

Several --binary options compare builds (say, one built from the commit before a change).
"""
import argparse
import json
import re
import statistics
import subprocess
import tempfile
from collections import defaultdict

FILTER = "BM_UnloadObjectsWithRoutinesAndInvocations|BM_Destroy.*SiblingsInOneFrame|BM_EngineFrame"


def run(binary):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([binary, f"--benchmark_filter={FILTER}", "--benchmark_repetitions=3",
                        f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                       capture_output=True, check=True)
        report = json.load(open(out.name))
    times = {}
    for b in report["benchmarks"]:
        if b.get("run_type") == "iteration":
            unit = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
            times.setdefault(b["run_name"], []).append(b["real_time"] * unit)
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", action="append")
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    binaries = args.binary or ["build/release/bench/sp_bench"]
    samples = defaultdict(lambda: defaultdict(list))  # case -> binary -> microseconds
    for _ in range(args.rounds):
        for binary in binaries:
            for case, times in run(binary).items():
                samples[case][binary] += times
    print("| Case | " + " | ".join(binaries) + " |")
    print("|---|" + "---|" * len(binaries))
    for case in sorted(samples):
        cells = []
        for binary in binaries:
            t = statistics.median(samples[case][binary])
            cells.append(f"{t:.2f} us" if t < 1000 else f"{t / 1000:.2f} ms")
        print(f"| {case} | " + " | ".join(cells) + " |")
    print()
    for case in sorted(samples):
        m = re.match(r"(.*)/10000$", case)
        if not m:
            continue
        ratios = [statistics.median(samples[case][b]) / statistics.median(samples[m.group(1) + "/1000"][b])
                  for b in binaries]
        print(f"{m.group(1)}: 10,000 / 1,000 = " + ", ".join(f"{r:.1f}" for r in ratios))


if __name__ == "__main__":
    main()
