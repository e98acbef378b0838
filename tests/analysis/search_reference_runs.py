#!/usr/bin/env python3
"""Reference run files for search_reference_test.cpp, worked out afresh from the search's rules.

A shuffled complex evolution search over two parameters, x in 0..10 and y in -5..5, with two
objective functions whose bottoms lie apart (so that the best criterion and the best value of
each objective settle at different loops) and one response value:

    F1 = 2 + (x - 3)^2 + 4 (y - 1.5)^2          10 observations, variance 5
    F2 = 0.5 + 3 ((x - 4)^2 + (y - 1)^2)        20 observations, variance 2
    R1 = x + y + 10

Run 0 (the model run before the search) scores 60 and 0.3: the second objective's run-0 value
lies below anything the search can reach, so the best values that the uncertainty analysis
hands back (from the records of runs 1 on, to five digits) differ from the search's own.

Everything is recomputed here from the search's steps: the uniform stream
(tests/state/ran1_reference.py), the random points, the sub-complex choices, reflections and
the single-precision contraction factor, the index heap sort, the criterion with its per-loop
scales, the stall test over the criterion history and the history of every criterion
objective, and the chi-square analysis with its single-precision criterion sums and the values
read back from the five-digit records.
Python's floats are IEEE doubles; single precision is rounded through struct.

The output is search_reference_runs.txt beside this file: each file the search writes, and the
sets handed to the evaluation at full precision. Regenerate it with:
    python3 tests/analysis/search_reference_runs.py > tests/analysis/search_reference_runs.txt
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "state"))
from ran1_reference import Stream  # noqa: E402


def f32(x):
    """x rounded to single precision (and widened back)."""
    return struct.unpack("f", struct.pack("f", x))[0]


# ---- the problem ------------------------------------------------------------------------
LOWER = [0.0, -5.0]
UPPER = [10.0, 5.0]
COUNTS = [10, 20]        # observations per objective
VARIANCES = [5.0, 2.0]   # of the observed values
RUN0 = [60.0, 0.3]       # objective values of run 0
FUNCTION_TYPE = [1, 1]   # both sums of squares: both get efficiency lines

# The search ends on the stall test after six loops, far below the trial limit: the script does
# not model the trial-limit end, and asserts that it is not reached.
CONTROLS = dict(
    max_trials=400,
    stop_loops=2,
    stop_fraction=0.05,
    complex_count=2,
    seed=1969,
    unc_method=1,
    unc_level=1,
    goc_count=2,
)

CONTRACTION = f32(0.2)  # the factor 0.2 in single precision
HISTORY = 20
XISQUARE_90 = {1: 2.706, 2: 4.605, 3: 6.251}  # chi-square upper quantiles at 90 %


def objectives(x):
    dx1, dy1 = x[0] - 3.0, x[1] - 1.5
    dx2, dy2 = x[0] - 4.0, x[1] - 1.0
    return [2.0 + dx1 * dx1 + 4.0 * (dy1 * dy1), 0.5 + 3.0 * (dx2 * dx2 + dy2 * dy2)]


def responses(x):
    return [x[0] + x[1] + 10.0]


# ---- fixed layouts ----------------------------------------------------------------------
def e_field(v, w=12, d=5):
    """Ew.d: 0.ddddd mantissa, four-character exponent."""
    if v == 0.0:
        text = "0." + "0" * d + "E+00"
    else:
        digits, exponent = ("%.*e" % (d - 1, abs(v))).split("e")
        exponent = int(exponent) + 1
        text = ("-" if v < 0 else "") + "0." + digits.replace(".", "") + "E%+03d" % exponent
    return text.rjust(w) if len(text) <= w else "*" * w


def f_field(v, w, d):
    text = "%.*f" % (d, v)
    if text.startswith("0.") and len(text) > w:
        text = text[1:]
    elif text.startswith("-0.") and len(text) > w:
        text = "-" + text[2:]
    return text.rjust(w) if len(text) <= w else "*" * w


def g_field(v, w=10, d=3):
    """Gw.d: F(w-4).(d-k) and four blanks where the rounded value has k digits before the
    point (0.1 <= |v| < 10^d), else Ew.d."""
    a = abs(v)
    if a == 0.0:
        return f_field(v, w - 4, d - 1) + "    "
    for k in range(0, d + 1):
        if 10.0 ** (k - 1) - 0.5 * 10.0 ** (k - 1 - d) <= a < 10.0 ** k - 0.5 * 10.0 ** (k - d):
            return f_field(v, w - 4, d - k) + "    "
    return e_field(v, w, d)


def record(run, values):
    """(I5,100E12.5)"""
    return "%5d" % run + "".join(e_field(v) for v in values)


def read_record(line, leading=1):
    """The integers and values of a record written by record() (leading I5 fields)."""
    ints = [int(line[5 * i:5 * i + 5]) for i in range(leading)]
    body = line[5 * leading:]
    return ints, [float(body[c:c + 12]) for c in range(0, len(body), 12)]


def free(*items):
    """A free-format line: one blank, items separated by blanks (reals in their shortest
    exact form)."""
    if not items:
        return ""
    return " " + " ".join(repr(i) if isinstance(i, float) else str(i) for i in items)


def vector(values, field):
    return "     " + "".join(field(v) for v in values)


# ---- search utilities -------------------------------------------------------------------
def chkcst(x):
    for j in range(len(x)):
        if x[j] < LOWER[j] or x[j] > UPPER[j]:
            return 1
    return 0


def getpnt(rng):
    """Uniform point in the box: unit scale, lower bounds as focal point."""
    while True:
        x = []
        for j in range(len(LOWER)):
            while True:
                r = rng.next()
                xj = LOWER[j] + 1.0 * r * (UPPER[j] - LOWER[j])
                if not (xj < LOWER[j] or xj > UPPER[j]):
                    break
            x.append(xj)
        if chkcst(x) == 0:
            return x


def getpnt2(x):
    return [min(max(x[j], LOWER[j]), UPPER[j]) for j in range(len(x))]


def parstt2(points):
    n = len(LOWER)
    log_sum = 0.0
    for j in range(n):
        hi, lo = -1e20, 1e20
        for p in points:
            hi = max(hi, p["x"][j])
            lo = min(lo, p["x"][j])
        if hi < lo:
            hi = lo
        log_sum += math.log((hi - lo) / (UPPER[j] - LOWER[j]) + 1e-20)
    normalised = math.exp(log_sum / n)
    return normalised, 1 if normalised <= 0.001 else 0


def indexx(v):
    """Index heap sort, 1-based as written, strict comparisons; returns 0-based positions."""
    n = len(v)
    arr = [None] + list(v)
    indx = list(range(n + 1))
    if n < 2:
        return list(range(n))
    l = n // 2 + 1
    ir = n
    while True:
        if l > 1:
            l -= 1
            indxt = indx[l]
            q = arr[indxt]
        else:
            indxt = indx[ir]
            q = arr[indxt]
            indx[ir] = indx[1]
            ir -= 1
            if ir == 1:
                indx[1] = indxt
                return [i - 1 for i in indx[1:]]
        i = l
        j = l + l
        while j <= ir:
            if j < ir and arr[indx[j]] < arr[indx[j + 1]]:
                j += 1
            if q < arr[indx[j]]:
                indx[i] = indx[j]
                i = j
                j = j + j
            else:
                j = ir + 1
        indx[i] = indxt


def sort3(points):
    order = indexx([p["crit"] for p in points])
    points[:] = [points[i] for i in order]


def subcomplex_position(q, u):
    position = 1 + int(q + 0.5 - math.sqrt((q + 0.5) ** 2 - q * (q + 1) * u))
    return min(position, q)  # a deviate of 1 or above would give q + 1


# ---- uncertainty analysis (chi-square branch) -------------------------------------------
def widen(low, high, values):
    """The smallest and largest values so far, value by value."""
    for i, v in enumerate(values):
        low[i] = min(low[i], v)
        high[i] = max(high[i], v)


class Analysis:
    def __init__(self, files, report, n_params, n_objectives, n_responses, c):
        self.files = files
        self.report = report
        self.n_params = n_params
        self.n_objectives = n_objectives
        self.n_responses = n_responses
        self.c = c
        self.limit = 0.0
        self.smallest = 0.0

    def criterion(self, values, s):
        total = 0.0
        for i in range(self.c["goc_count"]):
            total = f32(total + values[i] / (2.0 * s[i]))
        return total

    def xiunc(self, minima, runs):
        k = self.c["goc_count"]
        s = [minima[i] / COUNTS[i] for i in range(k)]
        objf = self.files["sceobjf.out"][1:]
        par = self.files["scepar.out"]
        cmin, best = 1e10, None
        sceparobj = []
        for r in range(1, runs + 1):
            _, f = read_record(objf[r - 1])
            _, x = read_record(par[r - 1])
            cr = self.criterion(f, s)
            if cr < cmin:
                cmin, best = cr, (r, x)
            sceparobj.append("%5d%5d" % (r, 0) + "".join(e_field(v) for v in x + [cr]))
        self.files["sceparobj.dat"] = sceparobj
        self.files["bestpar.out"] = [record(best[0], best[1])]
        n = sum(COUNTS[:k])
        q = f32(XISQUARE_90[self.n_params])
        self.smallest = cmin
        self.limit = cmin * (1.0 + q / float(n - self.n_params))

    def run(self, minima, runs):
        rep = self.report
        rep += ["", "", free("*** UNCERTAINTY ANALYSIS RESULT ***"), ""]
        total_obs = sum(COUNTS)
        rep.append(free("Results using Xi squared statistics"))
        self.xiunc(minima, runs)
        no, npar, nresp = self.n_objectives, self.n_params, self.n_responses
        all_min, all_max = [1e20] * no, [-1e20] * no
        resp_min, resp_max = [1e20] * nresp, [0.0] * nresp
        sel_min, sel_max = [1e20] * no, [-1e20] * no
        sel_rmin, sel_rmax = [1e20] * nresp, [0.0] * nresp
        par_min, par_max = list(UPPER), list(LOWER)
        selected = 0
        objf = self.files["sceobjf.out"][1:]
        resp = self.files["sceresponse.out"]
        good, unc_objf, unc_resp = [], [], []
        one_percent = f32(1.01)
        for r in range(1, runs + 1):
            _, f = read_record(objf[r - 1])
            _, v = read_record(self.files["sceparobj.dat"][r - 1], leading=2)
            x, cr = v[:-1], v[-1]
            _, rv = read_record(resp[r - 1])
            widen(resp_min, resp_max, rv)
            widen(all_min, all_max, f)
            if cr / self.limit <= one_percent:
                widen(par_min, par_max, x)
                widen(sel_min, sel_max, f)
                unc_objf.append(record(r, f))
                good.append(record(r, x))
                unc_resp.append(record(r, rv))
                widen(sel_rmin, sel_rmax, rv)
                selected += 1
        self.files["goodpar.out"] = good
        self.files["uncobjf.out"] = unc_objf
        self.files["uncresponse.out"] = unc_resp
        minima[:] = all_min
        par_pct = [100.0 * (par_max[j] - par_min[j]) / (UPPER[j] - LOWER[j]) for j in range(npar)]
        resp_pct = [100.0 * (sel_rmax[i] - sel_rmin[i]) / (resp_max[i] - resp_min[i])
                    for i in range(nresp)]
        e = e_field
        f12 = lambda v: f_field(v, 12, 5)  # noqa: E731
        rep += [
            free("*****statistics of the entire space*****"),
            free("minimum global objective function", self.smallest),
            free("total number of runs = ", runs),
            free("minimum objective functions"), vector(all_min, e),
            free("maximum objective function values"), vector(all_max, e),
            "",
            free("minimum output values"), vector(resp_min, e),
            free("maximum output values"), vector(resp_max, e),
            "",
            free("*****statistics of selected space  *****"),
            free("90% probability uncertainty analysis"),
            free(" Total number of observations = ", total_obs),
            free(" Number of free parameters = ", npar),
            free(" Limit on global objective function = ", self.limit),
            free(" number of selections", selected),
            "",
            free("minimum parameter values"), vector(par_min, e),
            free("maximum parameter values"), vector(par_max, e),
            free("percentage of range "), vector(par_pct, f12),
            "",
            free("mimimum objective function values"), vector(sel_min, e),
            free("maximum objective function values"), vector(sel_max, e),
            "",
            free("minimum output values"), vector(sel_rmin, e),
            free("maximum output values"), vector(sel_rmax, e),
            free("percentage of range"), vector(resp_pct, f12),
        ]
        return total_obs


# ---- the search -------------------------------------------------------------------------
class Search:
    def __init__(self, c):
        self.c = c
        self.n = len(LOWER)
        self.k = c["goc_count"]
        m = min(self.n, 16)
        self.npg = 2 * m + 1          # points per complex
        self.nps = m + 1              # points per sub-complex
        self.nspl = self.npg          # evolution steps per complex
        self.ngs = c["complex_count"]
        self.population_size = self.npg * self.ngs
        self.files = {name: [] for name in (
            "scepar.out", "sceobjf.out", "sceresponse.out", "scegoc.out", "bestpar.out",
            "sceparobj.dat", "goodpar.out", "uncobjf.out", "uncresponse.out")}
        self.report = []
        self.evaluated = []
        self.trials = 0
        self.steps = 0  # evaluations made by the evolution steps
        self.rng = None
        self.analysis = Analysis(self.files, self.report, self.n, len(COUNTS), 1, c)

    # One model run: the parameter record, the objective record, the response record.
    def evaluate(self, x, run):
        if run == 0:
            f = list(RUN0)
        else:
            self.files["scepar.out"].append(record(run, x))
            self.evaluated.append((run, x))
            f = objectives(x)
        self.files["sceobjf.out"].append(record(run, f))
        if run > 0:
            self.files["sceresponse.out"].append(record(run, responses(x)))
        return f

    def scales(self, fmin):
        ck = [fmin[i] / COUNTS[i] for i in range(self.k)]
        s = 0.0
        for v in ck:
            s += v
        return ck, s

    def terms(self, f, ck, s):
        t = [f[i] / (2.0 * ck[i]) for i in range(self.k)]
        total = 0.0
        for v in t:
            total += v
        return t, s * total

    def goc(self, run, f, ck, s):
        t, crit = self.terms(f, ck, s)
        self.files["scegoc.out"].append("%5d" % run + "".join(e_field(v) for v in t + [crit]))
        return crit

    def update_fmin(self, fmin, f):
        for i in range(self.k):
            fmin[i] = min(fmin[i], f[i])

    def efficiency_lines(self, label, fmin):
        for i in range(len(COUNTS)):
            if FUNCTION_TYPE[i] == 1:
                self.report.append(free(label, i + 1, "=",
                                        1.0 - (fmin[i] / COUNTS[i]) / VARIANCES[i]))

    def loop_rows(self, loop, best, normalised):
        self.report.append(free("best result corresponds to simulation", best["run"]))
        self.report += ["", " LOOP TRIALS COMPLXS  PAR RNG",
                        "%5d %5d   %5d" % (loop, self.trials, self.ngs) + g_field(normalised)]

    def write_best(self, best):
        self.files["bestpar.out"] = [record(best["run"], best["x"])]

    def cce(self, sub, ck, fmin):
        """Evolution step of a sub-complex sorted best first: two reflections of its worst point
        through the centroid of the others, a contraction, and the contraction once more."""
        r = len(sub)
        worst = sub[r - 1]
        centroid = []
        for j in range(self.n):
            total = 0.0
            for i in range(r - 1):
                total += sub[i]["x"][j]
            centroid.append(total / (r - 1))
        fw = worst["crit"]
        s = 0.0
        for v in ck:
            s += v

        def trial(x):
            self.steps += 1
            self.trials += 1
            f = self.evaluate(x, self.trials)
            g = self.goc(self.trials, f, ck, s)
            self.update_fmin(fmin, f)
            return f, g

        def accept(x, f, g):
            sub[r - 1] = dict(x=x, f=f[:self.k], crit=g, run=self.trials)

        second_outside = False
        for t in (1, 2):
            x = [centroid[j] + 1.0 * (centroid[j] - worst["x"][j]) / t for j in range(self.n)]
            if chkcst(x) == 1:
                x = getpnt2(x)
                if t == 2:
                    second_outside = True
            f, g = trial(x)
            if g <= fw:
                return accept(x, f, g)
            if self.steps >= self.c["max_trials"]:
                return
        x = [centroid[j] - CONTRACTION * (centroid[j] - worst["x"][j]) for j in range(self.n)]
        f, g = trial(x)
        if g <= fw:
            return accept(x, f, g)
        if self.steps >= self.c["max_trials"]:
            return
        if second_outside:
            x = getpnt2(x)
        f, g = trial(x)
        accept(x, f, g)

    def analyse(self, fmin):
        self.analysis.run(fmin, self.trials)

    def run(self):
        c = self.c
        seed = -abs(c["seed"])
        self.rng = Stream(seed)
        loop = 0
        self.report += ["", "", "  " + "=" * 50,
                        "  ENTER THE SHUFFLED COMPLEX EVOLUTION GLOBAL SEARCH",
                        "  " + "=" * 50]
        run0 = self.evaluate(None, 0)
        fmin = list(run0)  # Fmin of every objective function (here all of them are criteria)
        self.efficiency_lines("Initial Nash-Sutcliff efficiency of OF ", fmin)
        population = []
        for p in range(1, self.population_size + 1):
            self.trials += 1
            x = getpnt(self.rng)
            f = self.evaluate(x, self.trials)
            population.append(dict(x=x, f=f[:self.k], crit=0.0, run=self.trials))
            self.update_fmin(fmin, f)
            assert self.trials < c["max_trials"]
        ck, s = self.scales(fmin)
        self.goc(0, run0, ck, s)
        for p, point in enumerate(population, start=1):
            point["run"] = p
            point["crit"] = self.goc(p, point["f"], ck, s)
        sort3(population)
        best = population[0]
        normalised, converged = parstt2(population)
        self.write_best(best)
        self.report += ["", " RESULTS FOR LOOP %3d" % loop, " " + "-" * 22]
        self.loop_rows(loop, best, normalised)
        self.efficiency_lines("Lowest Nash-Sutcliff efficiency of OF", fmin)
        self.analyse(fmin)
        assert not converged
        crit_history = [0.0] * HISTORY
        obj_history = [[0.0] * HISTORY for _ in range(self.k)]
        ending = None
        while ending is None:
            loop += 1
            ck, s = self.scales(fmin)
            for point in population:
                point["crit"] = self.terms(point["f"], ck, s)[1]
            sort3(population)
            for p in range(self.population_size - self.ngs, self.population_size + 1):
                self.trials += 1
                x = getpnt(self.rng)
                f = self.evaluate(x, self.trials)
                crit = self.goc(self.trials, f, ck, s)
                population[p - 1] = dict(x=x, f=f[:self.k], crit=crit, run=self.trials)
                self.update_fmin(fmin, f)
            sort3(population)
            for cx in range(1, self.ngs + 1):
                members = [(m - 1) * self.ngs + cx - 1 for m in range(1, self.npg + 1)]
                complex_ = [population[i] for i in members]
                for _ in range(self.nspl):
                    positions = []
                    while len(positions) < self.nps:
                        u = self.rng.next()
                        pos = subcomplex_position(self.npg, u)
                        if pos not in positions:
                            positions.append(pos)
                    positions.sort()
                    sub = [complex_[pos - 1] for pos in positions]
                    self.cce(sub, ck, fmin)
                    for pos, point in zip(positions, sub):
                        complex_[pos - 1] = point
                    sort3(complex_)
                    assert self.trials < c["max_trials"]
                for i, point in zip(members, complex_):
                    population[i] = point
            sort3(population)
            best = population[0]
            normalised, converged = parstt2(population)
            self.loop_rows(loop, best, normalised)
            self.efficiency_lines("Lowest Nash-Sutcliff efficiency of OF", fmin)
            self.analyse(fmin)
            self.write_best(best)
            assert self.trials < c["max_trials"]
            crit_history[-1] = best["crit"]
            for i in range(self.k):
                obj_history[i][-1] = fmin[i]
            if loop >= c["stop_loops"] + 1:
                if stalled([crit_history] + obj_history, c):
                    ending = "criterion"
            for h in [crit_history] + obj_history:
                h[:-1] = h[1:]
            if ending is None and converged:
                ending = "converged"
        if ending == "criterion":
            self.report += ["", "",
                            " *** OPTIMIZATION TERMINATED BECAUSE THE CRITERION VALUE HAS NOT CHANGED ",
                            "     " + f_field(100.0 * c["stop_fraction"], 5, 2)
                            + " PERCENT IN" + "%3d" % c["stop_loops"] + " SHUFFLING LOOPS ***"]
        else:
            self.report += ["", "",
                            " *** OPTIMIZATION TERMINATED BECAUSE THE POPULATION HAS CONVERGED INTO ",
                            "    " + f_field(100.0 * normalised, 5, 2)
                            + " PERCENT OF THE FEASIBLE SPACE ***"]
        self.write_best(best)
        return best, fmin, loop


def change(history, loops_back):
    a = history[HISTORY - 1 - loops_back]
    b = history[HISTORY - 1]
    return abs(a - b) / (abs(a + b) / 2.0)


def stalled(histories, c):
    """The criterion and every criterion objective changed less than the fraction over the
    loops looked back."""
    return all(change(h, c["stop_loops"]) < c["stop_fraction"] for h in histories)


def main():
    search = Search(CONTROLS)
    best, fmin, loops = search.run()
    out = sys.stdout
    out.write("# written by search_reference_runs.py; do not edit\n")
    out.write("== summary\n")
    out.write("trials %d\nloops %d\nbest criterion %r\n" % (search.trials, loops, best["crit"]))
    out.write("best values %s\n" % " ".join(repr(v) for v in fmin))
    out.write("== evaluated\n")
    for run, x in search.evaluated:
        out.write("%d %s\n" % (run, " ".join(repr(v) for v in x)))
    for name in ("scepar.out", "sceobjf.out", "sceresponse.out", "scegoc.out", "bestpar.out",
                 "sceparobj.dat", "goodpar.out", "uncobjf.out", "uncresponse.out"):
        out.write("== %s\n" % name)
        for line in search.files[name]:
            out.write(line + "\n")
    out.write("== parasolout.out\n")
    for line in search.report:
        out.write(line + "\n")


if __name__ == "__main__":
    main()
