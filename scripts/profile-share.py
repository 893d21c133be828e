#!/usr/bin/env python3
"""Shares of a sampled profile, by what the call stacks pass through.

    perf record -e cpu-clock -F 4000 --call-graph dwarf,16384 -o prof.data COMMAND
    perf script -i prof.data | scripts/profile-share.py [--within PATTERN] NAME=PATTERN ...

Each NAME=PATTERN is a regular expression matched against the function names of a sample's
stack; the share is of the samples whose stack passes through --within (all samples if not
given). A sample counts once per NAME however many of its frames match.
"""
import re
import sys


def samples(lines):
    stack = []
    for line in lines:
        line = line.rstrip("\n")
        if not line.strip():
            if stack:
                yield stack
            stack = []
        elif line.startswith((" ", "\t")):
            parts = line.split(None, 1)
            if len(parts) == 2:
                stack.append(parts[1])
        else:
            stack = []
    if stack:
        yield stack


def main(argv):
    within = None
    groups = []
    args = iter(argv)
    for arg in args:
        if arg == "--within":
            within = re.compile(next(args))
        else:
            name, _, pattern = arg.partition("=")
            groups.append((name, re.compile(pattern)))
    total = 0
    counts = {name: 0 for name, _ in groups}
    for stack in samples(sys.stdin):
        if within and not any(within.search(frame) for frame in stack):
            continue
        total += 1
        for name, pattern in groups:
            if any(pattern.search(frame) for frame in stack):
                counts[name] += 1
    print(f"{total} samples" + (f" within {within.pattern}" if within else ""))
    for name, _ in groups:
        share = 100.0 * counts[name] / total if total else 0.0
        print(f"  {name}: {counts[name]} samples, {share:.2f} %")


if __name__ == "__main__":
    main(sys.argv[1:])
