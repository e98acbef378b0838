#!/usr/bin/env python3
"""Writes the seed corpora of fuzz/corpus/ from the example basin and the test fixtures.

A start-up seed is one byte choosing the file to replace (its place among the files the
target fuzzes, as fuzz_startup.cpp sorts them: the example basin with fuzz/basin laid over
it) followed by a valid file of that kind, so that the fuzzer starts from inputs that reach
deep into the readers.
A whole-run seed (fuzz_run) is one byte choosing the basin (bit 7: 0 the example basin with
fuzz/run/daily laid over it, 1 the measured reference basin with fuzz/run/hourly laid over
it) and the file (the rest, its place among the basin's sorted files), followed by a file of that kind: the basin's own or a variant that
switches on a process the basin leaves off.
Usage: fuzz/make_corpus.py  (rewrites fuzz/corpus/)
"""
import pathlib
import random
import shutil

root = pathlib.Path(__file__).resolve().parent.parent
basin = root / "examples" / "basin"
overlay = root / "fuzz" / "basin"
fixtures = root / "tests" / "fixtures"
corpus = root / "fuzz" / "corpus"
MAX_SIZE = 6000  # seeds stay small: libFuzzer mutates small inputs faster
run_daily = root / "fuzz" / "run" / "daily"
run_hourly = root / "fuzz" / "run" / "hourly"
measured = root / "tests" / "reference" / "measured" / "input"


def fuzzing_basin():
    """name -> path of every input file of the fuzzing basin (the overlay's win)."""
    files = {}
    for d in (basin, overlay):
        for p in d.iterdir():
            if p.is_file() and not p.name.endswith(".md"):
                files[p.name] = p
    return files


def basin_files(endings):
    """The files a target fuzzes, in its order: names ending in one of '|'-separated endings."""
    return sorted(n for n in fuzzing_basin() if any(n.endswith(e) for e in endings.split("|")))


# The reader targets of fuzz/CMakeLists.txt: name, endings of the files it fuzzes, and test
# fixtures of that kind to seed it with besides the basin's own files.
READER_TARGETS = [
    ("fuzz_readfile", "file.cio", []),
    ("fuzz_readbsn", "basin.bsn", ["basinwide/basin.bsn"]),
    ("fuzz_readwwq", "basin.wwq", ["basinwide/water.wwq"]),
    ("fuzz_readfcst", ".fcst", []),
    ("fuzz_readcrop", "plant.dat", []),
    ("fuzz_readtill", "till.dat", []),
    ("fuzz_readpest", "pest.dat", []),
    ("fuzz_readfert", "fert.dat", []),
    ("fuzz_readurban", "urban.dat", []),
    ("fuzz_readfig", "basin.fig", []),
    ("fuzz_readatmodep", "atmodep.dat", []),
    ("fuzz_readmon", ".mon", ["watershed/town.mon", "reservoir/flows.mon"]),
    ("fuzz_readyr", ".yr", []),
    ("fuzz_readcnst", ".cst", []),
    ("fuzz_recordfiles", ".flo|day.txt|hour.txt|obs.dat", ["reservoir/daily.flo"]),
    ("fuzz_readrte", ".rte", ["channel/reach.rte", "watershed/reach.rte"]),
    ("fuzz_readswq", ".swq", ["channel/stream.swq", "watershed/stream.swq"]),
    ("fuzz_readres", ".res", ["reservoir/full.res", "watershed/pond.res"]),
    ("fuzz_readlwq", ".lwq", ["reservoir/full.lwq", "watershed/pond.lwq"]),
    ("fuzz_readsub", ".sub", ["subhru/first.sub", "subhru/second.sub"]),
    ("fuzz_readhru", ".hru", ["subhru/crop.hru", "subhru/field.hru", "subhru/grass.hru",
                              "subhru/pot.hru", "subhru/wet.hru"]),
    ("fuzz_readgw", ".gw", ["subhru/crop.gw", "subhru/field.gw", "subhru/grass.gw",
                            "subhru/pot.gw", "subhru/wet.gw"]),
    ("fuzz_readchm", ".chm", ["soil/deep.chm", "soil/five.chm", "subhru/loam.chm"]),
    ("fuzz_readsol", ".sol", ["soil/deep.sol", "soil/five.sol", "soil/ten.sol",
                              "soil/two.sol", "subhru/loam.sol"]),
    ("fuzz_readwgn", ".wgn", ["wgn/station.wgn", "subhru/station.wgn"]),
    ("fuzz_readmgt", ".mgt", ["mgt/every_op.mgt", "mgt/growing.mgt", "subhru/fallow.mgt"]),
    ("fuzz_readwus", ".wus", ["wuspnd/wells.wus", "subhru/wells.wus"]),
    ("fuzz_readpnd", ".pnd", ["wuspnd/ponds.pnd", "subhru/ponds.pnd",
                              "hydro_setup/unsized.pnd"]),
]
MAX_BASIN_SEEDS = 8  # of the basin's own files of a kind (there are 13 of some)

# Variants of basin files that switch on what the basin itself leaves off, so that the
# fuzzer starts inside those branches: (target, file, seed name, [(text, replacement)]).
VARIANTS = [
    ("fuzz_readfile", "file.cio", "calibration-method-9", [
        ("      0    | calibration or analysis method", "      9    | calibration or analysis method")]),
    ("fuzz_readfile", "file.cio", "second-output-daily-print", [
        ("      0    | second output pass", "      1    | second output pass"),
        ("      0    | print interval", "      1    | print interval")]),
    ("fuzz_readfile", "file.cio", "random-cycles-mixed-exponential-15-min", [
        ("      0    | random-number cycles", "      7    | random-number cycles"),
        ("     60    | length of the sub-daily", "     15    | length of the sub-daily"),
        ("      0    | rain amounts", "      1    | rain amounts")]),
    ("fuzz_readbsn", "basin.bsn", "sub-daily-green-ampt", [
        ("      0    | rainfall/runoff/routing option", "      2    | rainfall/runoff/routing option"),
        ("   0    | maximum half-hour", "   1    | maximum half-hour")]),
    ("fuzz_readbsn", "basin.bsn", "sub-daily-routing-muskingum", [
        ("      0    | rainfall/runoff/routing option", "      3    | rainfall/runoff/routing option"),
        ("      0    | channel routing", "      1    | channel routing"),
        ("      1    | in-stream water quality", "      2    | in-stream water quality"),
        ("      0    | daily curve number", "      1    | daily curve number")]),
    ("fuzz_readres", "res1.res", "measured-daily-outflow", [
        ("      1    | outflow method", "      3    | outflow method"),
        ("                    | measured daily outflow file",
         "res1out.flo         | measured daily outflow file")]),
    ("fuzz_readres", "res1.res", "target-storage", [
        ("      1    | outflow method", "      2    | outflow method"),
        (" Target storage (10^4 m3), January to June (0 = flood-season rule):\n"
         "   0.000   0.000   0.000   0.000   0.000   0.000",
         " Target storage (10^4 m3), January to June (0 = flood-season rule):\n"
         " 300.000 300.000   0.000   0.000   0.000 200.000")]),
    ("fuzz_readsub", "s0001.sub", "no-hrus", [
        ("      3    | number of HRUs", "      0    | number of HRUs"),
        ("s0001h01.hru frsd.mgt     fayette.sol  fayette.chm  s0001h01.gw\n"
         "s0001h02.hru rnge.mgt     sogn.sol     sogn.chm     s0001h02.gw\n"
         "s0001h03.hru past.mgt     downs.sol    downs.chm    s0001h03.gw\n", "")]),
    ("fuzz_readsub", "s0001.sub", "elevation-bands", [
        ("   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000\n"
         " Fraction",
         " 300.000 340.000 380.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000\n"
         " Fraction"),
        ("   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000\n"
         " Initial",
         "   0.300   0.400   0.300   0.000   0.000   0.000   0.000   0.000   0.000   0.000\n"
         " Initial"),
        ("      0.000    | precipitation lapse rate", "     50.000    | precipitation lapse rate"),
        ("      0.000    | temperature lapse rate", "     -6.000    | temperature lapse rate")]),
]


def run_basin(sources):
    files = {}
    for d in sources:
        for p in d.iterdir():
            if p.is_file() and not p.name.endswith(".md"):
                files[p.name] = p
    return files


# The whole-run seeds: (basin, file, seed name, [(text, replacement)]). Every seed runs the
# whole 40 days when the fuzzer loads it, so they are few: the files that drive the most
# processes, and variants that switch on what the two basins leave off.
RUN_SEEDS = [
    ("daily", "file.cio", "as-is", []),
    ("daily", "file.cio", "daily-print-second-pass", [
        ("      0    | second output pass", "      1    | second output pass"),
        ("      0    | print interval", "      1    | print interval")]),
    ("daily", "file.cio", "mixed-exponential-rain", [
        ("      0    | rain amounts", "      1    | rain amounts")]),
    ("daily", "basin.bsn", "as-is", []),
    ("daily", "basin.bsn", "sub-daily-green-ampt", [
        ("      0    | rainfall/runoff/routing option", "      2    | rainfall/runoff/routing option"),
        ("   0    | maximum half-hour", "   1    | maximum half-hour")]),
    ("daily", "basin.bsn", "muskingum-stream-quality", [
        ("      0    | channel routing", "      1    | channel routing"),
        ("      1    | in-stream water quality", "      2    | in-stream water quality"),
        ("      0    | daily curve number", "      1    | daily curve number")]),
    ("daily", "basin.fig", "as-is", []),
    ("daily", "res1.res", "target-storage", [
        ("      1    | outflow method", "      2    | outflow method"),
        (" Target storage (10^4 m3), January to June (0 = flood-season rule):\n"
         "   0.000   0.000   0.000   0.000   0.000   0.000",
         " Target storage (10^4 m3), January to June (0 = flood-season rule):\n"
         " 300.000 300.000   0.000   0.000   0.000 200.000")]),
    ("daily", "res1.lwq", "as-is", []),
    ("daily", "r0004.rte", "as-is", []),
    ("daily", "r0003.swq", "as-is", []),
    ("daily", "s0002.sub", "as-is", []),
    ("daily", "s0001.pnd", "as-is", []),
    ("daily", "s0001.wus", "as-is", []),
    ("daily", "s0002h01.hru", "as-is", []),
    ("daily", "s0002h01.gw", "as-is", []),
    ("daily", "s0004.wgn", "as-is", []),
    ("daily", "cornsoy.mgt", "as-is", []),
    ("daily", "clarion.sol", "as-is", []),
    ("daily", "clarion.chm", "as-is", []),
    ("daily", "town3.mon", "as-is", []),
    ("daily", "forecast.fcst", "as-is", []),
    ("daily", "plant.dat", "as-is", []),
    ("hourly", "file.cio", "as-is", []),
    ("hourly", "basin.bsn", "as-is", []),
    ("hourly", "hourly.pcp", "as-is", []),
    ("hourly", "daily.tmp", "as-is", []),
    ("hourly", "s0003.sub", "as-is", []),
    ("hourly", "r0003.rte", "as-is", []),
    ("hourly", "s0001h01.hru", "as-is", []),
    ("hourly", "sogn.sol", "as-is", []),
]


def run_seeds():
    basins = {"daily": (0, run_basin([basin, run_daily])), "hourly": (128, run_basin([measured, run_hourly]))}
    for which, name, seed, edits in RUN_SEEDS:
        bit, files = basins[which]
        text = files[name].read_text()
        for old, new in edits:
            assert text.count(old) == 1, (which, name, old)
            text = text.replace(old, new)
        choice = bit + sorted(files).index(name)
        # Above MAX_SIZE too: the measured rain of 40 days is a little larger.
        d = corpus / "fuzz_run"
        d.mkdir(parents=True, exist_ok=True)
        (d / f"{which}-{name}--{seed}").write_bytes(bytes([choice]) + text.encode())


def write(target, name, data):
    if len(data) > MAX_SIZE:
        return
    d = corpus / target
    d.mkdir(parents=True, exist_ok=True)
    (d / name).write_bytes(data)


def startup_seeds(target, endings, picks):
    """picks: (basin file it replaces, source file of its contents)."""
    names = basin_files(endings)
    for replaced, source in picks:
        index = names.index(replaced)
        write(target, f"{replaced}--{source.parent.name}-{source.name}",
              bytes([index]) + source.read_bytes())


def main():
    if corpus.exists():
        shutil.rmtree(corpus)
    b = lambda name: basin / name
    f = lambda rel: fixtures / rel

    every = fuzzing_basin()
    startup_seeds("fuzz_startup", "", [(n, every[n]) for n in [
        "file.cio", "basin.bsn", "basin.fig", "basin.wwq", "plant.dat", "till.dat", "pest.dat",
        "fert.dat", "urban.dat", "s0001.sub", "s0002.wgn", "s0001.pnd", "s0001.wus",
        "s0001h01.hru", "s0001h01.gw", "clarion.sol", "clarion.chm", "cornsoy.mgt",
        "r0001.rte", "r0001.swq", "res1.res", "res1.lwq", "res1out.mon", "town3.mon",
        "forecast.fcst", "atmodep.dat", "creek.yr", "dairy.cst", "day.txt", "hour.txt",
        "obs.dat"]] + [
        ("basin.bsn", f("basinwide/basin.bsn")), ("basin.wwq", f("basinwide/water.wwq")),
        ("s0001.sub", f("subhru/first.sub")), ("s0002.sub", f("subhru/second.sub")),
        ("s0001.wgn", f("wgn/station.wgn")), ("s0002.pnd", f("wuspnd/ponds.pnd")),
        ("s0002.wus", f("wuspnd/wells.wus")), ("s0001h02.hru", f("subhru/crop.hru")),
        ("s0001h02.gw", f("subhru/crop.gw")), ("r0002.rte", f("channel/reach.rte")),
        ("r0002.swq", f("channel/stream.swq")), ("res1.res", f("reservoir/full.res")),
        ("res1.lwq", f("reservoir/full.lwq")), ("res1out.mon", f("reservoir/flows.mon")),
        ("town3.mon", f("watershed/town.mon")), ("s0001.pnd", f("hydro_setup/unsized.pnd"))])

    # Each reader target: its files of the basin as they are, then the fixtures of the kind,
    # each in place of one of the basin's files in turn.
    for target, endings, extra in READER_TARGETS:
        names = basin_files(endings)
        picks = [(n, every[n]) for n in names[:MAX_BASIN_SEEDS]]
        picks += [(names[i % len(names)], f(rel)) for i, rel in enumerate(extra)]
        startup_seeds(target, endings, picks)
    endings_of = {target: endings for target, endings, _ in READER_TARGETS}
    for target, name, seed, edits in VARIANTS:
        text = every[name].read_text()
        for old, new in edits:
            assert text.count(old) == 1, (name, old)
            text = text.replace(old, new)
        index = basin_files(endings_of[target]).index(name)
        write(target, f"{name}--{seed}", bytes([index]) + text.encode())
        write("fuzz_startup", f"{name}--{seed}", bytes([basin_files("").index(name)]) + text.encode())

    run_seeds()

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
