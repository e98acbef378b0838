#!/usr/bin/env python3
"""Reference values for random_test.cpp, worked out afresh from the generators' recurrences.

The uniform deviate combines three linear congruential generators (7141 x + 54773 mod 259200,
8121 x + 28411 mod 134456, 4561 x + 51349 mod 243000) with a shuffle table of 97 values
(ix1 + ix2 x 7.4373773e-6) x 3.8580247e-6; the normal deviate is the polar Box-Muller
transform over it. Python's integers never overflow and its floats are IEEE doubles, so the
values printed here are those the program must return, to the last bit (the logarithm and the
square root of the normal deviates up to the C library's rounding).

Regenerate the test's tables with:  python3 tests/state/ran1_reference.py
"""
import math

M1, A1, C1 = 259200, 7141, 54773
M2, A2, C2 = 134456, 8121, 28411
M3, A3, C3 = 243000, 4561, 51349
RM1 = 3.8580247e-6
RM2 = 7.4373773e-6
TABLE = 97


def table_value(ix1, ix2):
    return (float(ix1) + float(ix2) * RM2) * RM1


class Stream:
    """The uniform stream as a seed below 54773 initialises it."""

    def __init__(self, seed):
        start = C1 - seed
        assert start >= 0, "a seed above 54773 makes the state negative"
        self.ix1 = start % M1
        self.ix1 = (A1 * self.ix1 + C1) % M1
        self.ix2 = self.ix1 % M2
        self.ix1 = (A1 * self.ix1 + C1) % M1
        self.ix3 = self.ix1 % M3
        self.table = []
        for _ in range(TABLE):
            self.ix1 = (A1 * self.ix1 + C1) % M1
            self.ix2 = (A2 * self.ix2 + C2) % M2
            self.table.append(table_value(self.ix1, self.ix2))

    def next(self):
        self.ix1 = (A1 * self.ix1 + C1) % M1
        self.ix2 = (A2 * self.ix2 + C2) % M2
        self.ix3 = (A3 * self.ix3 + C3) % M3
        slot = (TABLE * self.ix3) // M3
        value = self.table[slot]
        self.table[slot] = table_value(self.ix1, self.ix2)
        return value


def normal_pair(uniform):
    """(returned, cached): w1 then w2 drawn, redrawn unless 0 < r < 1."""
    while True:
        w1 = 2.0 * uniform() - 1.0
        w2 = 2.0 * uniform() - 1.0
        r = w1 * w1 + w2 * w2
        if 0.0 < r < 1.0:
            break
    fac = math.sqrt(-2.0 * math.log(r) / r)
    return w2 * fac, w1 * fac


def first_values(seed, count):
    s = Stream(seed)
    return [s.next() for _ in range(count)]


def stream_above_one(candidates_wanted=5, steps=20000):
    """Seeds whose stream returns a value above 1 early, and the call that returns it.

    Only ix1 = 259199 with ix2 above about 134378 gives a table value above 1. A table value
    is built after ix1 has made 2 + s steps and ix2 s steps from the seed's start (s = 1..97
    fill the table, s = 97 + m refills after call m). For each s the start a with
    L1^(2+s)(a) = 259199 is found by stepping back from 259199; ix2 = L2^s(L1(a) mod 134456)
    follows from the composed map x -> p x + q of s steps."""
    inv_a1 = pow(A1, -1, M1)

    def back1(x):
        return (inv_a1 * (x - C1)) % M1

    start = back1(back1(M1 - 1))
    p, q = 1, 0
    found = []
    for s in range(1, steps + 1):
        start = back1(start)
        p, q = (A2 * p) % M2, (A2 * q + C2) % M2
        ix2 = (p * (((A1 * start + C1) % M1) % M2) + q) % M2
        if table_value(M1 - 1, ix2) > 1.0:
            seed = C1 - start - M1  # negative, and (54773 - seed) mod 259200 = start
            stream = Stream(seed)
            for call in range(1, s + 5000):
                value = stream.next()
                if value > 1.0:
                    found.append((call, seed, value, s))
                    break
            if len(found) == candidates_wanted:
                break
    return sorted(found)


def main():
    for seed in (0, -1969, -2147428874, -2147483648):
        print(f"seed {seed}: first values")
        for v in first_values(seed, 5):
            print(f"  {v!r}")

    # A later seed of 0 or above continues the stream: values 4 and 5 of -1969's stream.
    print("seed -1969 then a positive seed: values 4, 5 =", first_values(-1969, 5)[3:5])

    call, seed, value, s = stream_above_one()[0]
    print(f"above 1: seed {seed}, call {call} returns {value!r} (table value built at step {s})")
    print(f"  and call {call + 1} returns {first_values(seed, call + 1)[call]!r}")

    # Normal deviates: a pair from seed -5, then the stream re-initialised with -7.
    s5 = Stream(-5)
    returned, cached = normal_pair(s5.next)
    s7 = Stream(-7)
    u7 = [s7.next() for _ in range(2)]
    pair7 = normal_pair(s7.next)
    print("gasdev from seed -5 returns", repr(returned), "and caches", repr(cached))
    print("seed -7 values 1, 2:", [repr(v) for v in u7])
    print("gasdev then draws from seed -7's values 3 on:", [repr(v) for v in pair7])


if __name__ == "__main__":
    main()
