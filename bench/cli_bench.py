#!/usr/bin/env python3
"""Command-line companion against its targets, side by side with plocate.

Usage: cli_bench.py CLI [WORKDIR]
  CLI      the vellumhoard-cli to measure
  WORKDIR  where trees, catalogs and databases go (default /tmp/vh-cli-bench;
           kept between runs, so the trees are generated once)

Measures, best of several runs with warm caches:
  - find RAREWORD over one 1M-item catalog, and plocate -i -b on the same tree
  - find RAREWORD over 100 catalogs holding about 9.8M items
  - list with 100 catalogs in the folder (time and peak memory)
  - show and export of one catalog alone and among 100
  - find printing about 91,000 results
  - export of the 1M-item catalog (time, peak memory, text size)
Prints one line per figure with its target.
"""
import os
import shutil
import subprocess
import sys
import time

CLI = os.path.abspath(sys.argv[1])
WORK = sys.argv[2] if len(sys.argv) > 2 else "/tmp/vh-cli-bench"
HERE = os.path.dirname(os.path.abspath(__file__))
RARE = "ocelot"


def run(args, **kw):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)


def best(args, runs=7):
    """Best wall time in ms over runs, and the last result."""
    times = []
    result = None
    for _ in range(runs):
        start = time.perf_counter()
        result = run(args)
        times.append((time.perf_counter() - start) * 1000)
    return min(times), result


def peak_kib(args):
    r = run(["/usr/bin/time", "-f", "%M"] + args)
    return int(r.stderr.decode().strip().splitlines()[-1])


def tree(name, entries, seed):
    path = os.path.join(WORK, name)
    if not os.path.isdir(path):
        subprocess.run([sys.executable, os.path.join(HERE, "gen_tree.py"), path, str(entries), str(seed)],
                       check=True, stdout=subprocess.DEVNULL)
    return path


def catalogs(folder, source):
    if os.path.isdir(folder):
        return folder
    os.makedirs(folder)
    subprocess.run([CLI, "--catalogs", folder, "add", source], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return folder


def line(what, value, unit, target=""):
    print("%-58s %10.1f %-4s %s" % (what, value, unit, target), flush=True)


def main():
    os.makedirs(WORK, exist_ok=True)
    big = tree("tree-1m", 1_000_000, 7)
    small = tree("tree-98k", 98_000, 8)
    one = catalogs(os.path.join(WORK, "one"), big)
    single_small = catalogs(os.path.join(WORK, "single"), small)
    hundred = os.path.join(WORK, "hundred")
    if not os.path.isdir(hundred):
        os.makedirs(hundred)
        source = os.path.join(single_small, "tree-98k")
        for i in range(100):
            shutil.copyfile(source, os.path.join(hundred, "Disk %03d" % i))
    db = os.path.join(WORK, "plocate.db")
    if not os.path.exists(db):
        subprocess.run(["updatedb", "-l", "0", "--prunepaths", "", "--prunenames", "", "--prunefs", "",
                        "-U", big, "-o", db], check=True)

    items = run([CLI, "--catalogs", one, "list", "--json"]).stdout.decode()
    print("one catalog:", items.strip())

    ours, r = best([CLI, "--catalogs", one, "find", RARE, "--max", "500000"])
    ours_count = len(r.stdout.splitlines())
    theirs, p = best(["plocate", "-d", db, "-i", "-b", RARE])
    theirs_count = len([l for l in p.stdout.splitlines() if os.path.basename(l).lower().find(RARE.encode()) >= 0])
    line("find %s, 1M items (%d found)" % (RARE, ours_count), ours, "ms", "target <= 2 x plocate")
    line("plocate -i -b %s, same tree (%d found)" % (RARE, theirs_count), theirs, "ms",
         "ratio %.2f" % (ours / theirs if theirs else 0))

    ms, r = best([CLI, "--catalogs", hundred, "find", RARE, "--max", "500000"])
    line("find %s, 100 catalogs of 9.8M items (%d found)" % (RARE, len(r.stdout.splitlines())), ms, "ms",
         "target < 50 ms")

    ms, _ = best([CLI, "--catalogs", hundred, "list"])
    line("list, 100 catalogs", ms, "ms", "target < 20 ms")
    line("list, 100 catalogs: peak memory", peak_kib([CLI, "--catalogs", hundred, "list"]) / 1024, "MiB",
         "target < 20 MiB")

    alone, _ = best([CLI, "--catalogs", single_small, "show", "tree-98k"])
    among, _ = best([CLI, "--catalogs", hundred, "show", "Disk 042"])
    line("show one catalog alone", alone, "ms")
    line("show one catalog among 100", among, "ms", "target: about the same")
    out = os.path.join(WORK, "export.txt")
    alone, _ = best([CLI, "--catalogs", single_small, "export", "tree-98k", out], runs=5)
    among, _ = best([CLI, "--catalogs", hundred, "export", "Disk 042", out], runs=5)
    line("export of one catalog (98k items) alone", alone, "ms")
    line("export of the same catalog among 100", among, "ms", "target: about the same")

    # A word matching about 91,000 names of the 1M tree.
    counts = {}
    for word in ("report", "final", "photo", "holiday", "draft", "music", "scan", "track", "invoice", "budget"):
        counts[word] = int(run(["plocate", "-d", db, "-i", "-b", "-c", word]).stdout or 0)
    word = min(counts, key=lambda w: abs(counts[w] - 91_000))
    ms, r = best([CLI, "--catalogs", one, "find", word, "--max", "500000"], runs=5)
    line("find %s printing %d results" % (word, len(r.stdout.splitlines())), ms, "ms", "target < 80 ms")

    ms, _ = best([CLI, "--catalogs", one, "export", "tree-1m", out], runs=3)
    size = os.path.getsize(out)
    peak = peak_kib([CLI, "--catalogs", one, "export", "tree-1m", out]) * 1024
    line("export of 1M items (%.0f MB of text)" % (size / 1e6), ms, "ms", "target < 800 ms")
    line("export of 1M items: peak memory / text size", peak / size, "x", "target < 1.2")


if __name__ == "__main__":
    main()
