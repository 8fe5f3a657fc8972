#!/usr/bin/python3
"""Google Benchmark cases timed in turn, for a machine that is not quiet.

Each round runs every case once (one process per case and program, so a
case never inherits another's warm caches or threads), and the medians of
the rounds are printed with the load average at the start and the end, so
that a figure from a busy machine can be told from one of a quiet one.
Give a program more than once to compare builds, e.g. the build of main
beside a branch's:

    bench/interleave.py --rounds 7 \\
        --program before=build/before/bin/paint_bench \\
        --program after=build/rel/bin/paint_bench \\
        BM_paint_size/101/0/1/ BM_paint_size/317/0/1/

A case is a --benchmark_filter pattern that should match one benchmark.
The figure is the real time per iteration in milliseconds (or a counter
with --counter NAME).
"""

import argparse
import json
import os
import statistics
import subprocess
import sys


def run_case(program, pattern, min_time, counter, extra):
    command = [program, "--benchmark_filter=" + pattern, "--benchmark_format=json",
               "--benchmark_min_time=%g" % min_time] + extra
    out = subprocess.run(command, capture_output=True, text=True)
    if out.returncode != 0 or not out.stdout.strip():
        sys.exit("%s failed:\n%s" % (" ".join(command), out.stderr))
    found = json.loads(out.stdout)["benchmarks"]
    if not found:
        sys.exit("no benchmark of %s matches %r" % (program, pattern))
    if len(found) > 1:
        sys.exit("%r matches %d benchmarks of %s" % (pattern, len(found), program))
    case = found[0]
    if counter:
        return case[counter]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[case["time_unit"]]
    return case["real_time"] * scale


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", action="append", required=True,
                        help="NAME=PATH of a benchmark program (repeatable)")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--min-time", type=float, default=0.5,
                        help="--benchmark_min_time of each run, in seconds")
    parser.add_argument("--counter", help="report this counter instead of the real time")
    parser.add_argument("--arg", action="append", default=[],
                        help="a further argument for every run (repeatable)")
    parser.add_argument("cases", nargs="+")
    args = parser.parse_args()
    programs = [p.split("=", 1) for p in args.program]
    figures = {(name, case): [] for name, _ in programs for case in args.cases}
    load_before = os.getloadavg()
    for _ in range(args.rounds):
        for case in args.cases:
            for name, path in programs:
                figures[(name, case)].append(
                    run_case(path, case, args.min_time, args.counter, args.arg))
    load_after = os.getloadavg()
    print("load average %.1f %.1f %.1f at the start, %.1f %.1f %.1f at the end; %d rounds"
          % (load_before + load_after + (args.rounds,)))
    unit = args.counter or "ms"
    for case in args.cases:
        row = []
        for name, _ in programs:
            values = figures[(name, case)]
            row.append("%s %.2f %s (%.2f-%.2f)" % (name, statistics.median(values), unit,
                                                   min(values), max(values)))
        print("%-36s %s" % (case, "   ".join(row)))


if __name__ == "__main__":
    main()
