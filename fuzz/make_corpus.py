#!/usr/bin/env python3
"""Writes the seed corpora of fuzz/corpus/ from the example basin and the test fixtures.

A start-up seed is one byte choosing the file to replace (its place among the files the
target fuzzes, as fuzz_startup.cpp sorts them) followed by a valid file of that kind, so
that the fuzzer starts from inputs that reach deep into the readers.
Usage: fuzz/make_corpus.py  (rewrites fuzz/corpus/)
"""
import pathlib
import random
import shutil

root = pathlib.Path(__file__).resolve().parent.parent
basin = root / "examples" / "basin"
fixtures = root / "tests" / "fixtures"
corpus = root / "fuzz" / "corpus"
MAX_SIZE = 6000  # seeds stay small: libFuzzer mutates small inputs faster


def basin_files(suffix):
    return sorted(p.name for p in basin.iterdir()
                  if p.is_file() and not p.name.endswith(".md") and p.name.endswith(suffix))


def write(target, name, data):
    if len(data) > MAX_SIZE:
        return
    d = corpus / target
    d.mkdir(parents=True, exist_ok=True)
    (d / name).write_bytes(data)


def startup_seeds(target, suffix, picks):
    """picks: (basin file it replaces, source file of its contents)."""
    names = basin_files(suffix)
    for replaced, source in picks:
        index = names.index(replaced)
        write(target, f"{replaced}--{source.parent.name}-{source.name}",
              bytes([index]) + source.read_bytes())


def main():
    if corpus.exists():
        shutil.rmtree(corpus)
    b = lambda name: basin / name
    f = lambda rel: fixtures / rel

    startup_seeds("fuzz_startup", "", [(n, b(n)) for n in [
        "file.cio", "basin.bsn", "basin.fig", "basin.wwq", "plant.dat", "till.dat", "pest.dat",
        "fert.dat", "urban.dat", "s0001.sub", "s0002.wgn", "s0001.pnd", "s0001.wus",
        "s0001h01.hru", "s0001h01.gw", "clarion.sol", "clarion.chm", "cornsoy.mgt",
        "r0001.rte", "r0001.swq", "res1.res", "res1.lwq", "res1out.mon", "town3.mon"]] + [
        ("basin.bsn", f("basinwide/basin.bsn")), ("basin.wwq", f("basinwide/water.wwq")),
        ("s0001.sub", f("subhru/first.sub")), ("s0002.sub", f("subhru/second.sub")),
        ("s0001.wgn", f("wgn/station.wgn")), ("s0002.pnd", f("wuspnd/ponds.pnd")),
        ("s0002.wus", f("wuspnd/wells.wus")), ("s0001h02.hru", f("subhru/crop.hru")),
        ("s0001h02.gw", f("subhru/crop.gw")), ("r0002.rte", f("channel/reach.rte")),
        ("r0002.swq", f("channel/stream.swq")), ("res1.res", f("reservoir/full.res")),
        ("res1.lwq", f("reservoir/full.lwq")), ("res1out.mon", f("reservoir/flows.mon")),
        ("town3.mon", f("watershed/town.mon")), ("s0001.pnd", f("hydro_setup/unsized.pnd"))])

    sols = sorted(basin.glob("*.sol"))[:6] + sorted((fixtures / "soil").glob("*.sol"))
    startup_seeds("fuzz_startup_sol", ".sol",
                  [(basin_files(".sol")[i % len(basin_files(".sol"))], p)
                   for i, p in enumerate(sols)])
    mgts = sorted(basin.glob("*.mgt")) + sorted((fixtures / "mgt").glob("*.mgt")) + [
        f("subhru/fallow.mgt")]
    startup_seeds("fuzz_startup_mgt", ".mgt",
                  [(basin_files(".mgt")[i % len(basin_files(".mgt"))], p)
                   for i, p in enumerate(mgts)])
    startup_seeds("fuzz_startup_crop", "plant.dat", [("plant.dat", b("plant.dat"))])

    # The parsers read any text: files of every kind, as they are.
    read_sources = [b(n) for n in ["file.cio", "basin.bsn", "basin.fig", "plant.dat",
                                   "clarion.sol", "clarion.chm", "cornsoy.mgt", "s0001.sub",
                                   "s0001.wgn", "r0001.rte", "res1.res", "town3.mon"]]
    read_sources += [f(r) for r in ["basinwide/atmodep.dat", "basinwide/forecast.fcst",
                                    "watershed/creek.yr", "watershed/dairy.cst",
                                    "watershed/day.txt", "watershed/hour.txt",
                                    "watershed/obs.dat", "soil/two.sol", "mgt/every_op.mgt"]]
    for p in read_sources:
        write("fuzz_read", f"{p.parent.name}-{p.name}", p.read_bytes())

    # The writer's inputs are only choices and numbers: a few random ones to start from.
    rng = random.Random(2003)
    for k in range(16):
        write("fuzz_layout", f"random-{k:02d}", bytes(rng.randrange(256) for _ in range(16 + 16 * k)))


if __name__ == "__main__":
    main()
