#!/usr/bin/env python3
"""Runs map_round_trip with two builds of a map plug-in side by side, alternating, and reports each
process's wall time, peak memory (maximum resident set, as GNU time reports it) and page faults, with
the median ratio of the pairs' wall times. Every output must equal the first one byte for byte.

  round_trip_pairs.py --driver build/release/bench/map_round_trip \
      --before old/Dostrel.so --after build/release/bin/plugins/Dostrel.so [--map in.map] [--pairs 20]

Without --map the benchmarks' generated Valve-220 map is written and used. Pin it to cores yourself
(taskset -c 2-7 ...); the children inherit the mask.
"""
import argparse
import os
import statistics
import sys
import tempfile
import time


def run(driver, plugin, source, target, report):
    # GNU time forks the driver from a small process of its own: a child spawned straight from this
    # interpreter would count the interpreter's resident memory as its peak.
    command = ["/usr/bin/time", "-o", report, "-f", "%M %R %F", driver, plugin, source, target]
    start = time.monotonic()
    pid = os.posix_spawn(command[0], command, os.environ)
    _, status, _ = os.wait4(pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{plugin}: the round trip failed")
    with open(report) as file:
        peak_kib, minor, major = (int(field) for field in file.read().split()[-3:])
    return wall * 1000.0, peak_kib / 1024.0, minor + major


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--before", required=True)
    parser.add_argument("--after", required=True)
    parser.add_argument("--map")
    parser.add_argument("--pairs", type=int, default=20)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        source = args.map
        if not source:
            source = os.path.join(folder, "benchmark.map")
            if os.spawnv(os.P_WAIT, args.driver, [args.driver, "--benchmark-map", source]) != 0:
                sys.exit("the benchmark map was not written")
        size = os.path.getsize(source)
        builds = {"before": args.before, "after": args.after}
        results = {name: [] for name in builds}
        reference = None
        for pair in range(args.pairs):
            # Each pair starts with the other build than the last one did.
            order = ["before", "after"] if pair % 2 == 0 else ["after", "before"]
            for name in order:
                target = os.path.join(folder, name + ".map")
                results[name].append(run(args.driver, builds[name], source, target,
                                         os.path.join(folder, "usage")))
                with open(target, "rb") as file:
                    written = file.read()
                if reference is None:
                    reference = written
                elif written != reference:
                    sys.exit(f"{name}: the output differs from the first one")

        print(f"input {size} bytes ({size / 1048576:.2f} MiB); {args.pairs} pairs; outputs identical "
              f"({len(reference)} bytes)")
        print(f"{'build':8} {'wall ms (median, min..max)':30} {'peak MiB (median)':18} {'page faults (median)':20}")
        for name in builds:
            walls = [r[0] for r in results[name]]
            peaks = [r[1] for r in results[name]]
            faults = [r[2] for r in results[name]]
            print(f"{name:8} {statistics.median(walls):7.1f} ({min(walls):.1f}..{max(walls):.1f}){'':10} "
                  f"{statistics.median(peaks):8.2f}{'':10} {statistics.median(faults):8.0f}")
        ratios = [a[0] / b[0] for a, b in zip(results["after"], results["before"])]
        print(f"wall time after/before, median of the pairs: {statistics.median(ratios):.3f}")
        print(f"peak memory target (2 x input + 8 MiB): {2 * size / 1048576 + 8:.2f} MiB")


if __name__ == "__main__":
    main()
