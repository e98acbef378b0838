#!/usr/bin/env python3
"""Reference values for sampling_test.cpp and tests/state/random_test.cpp, worked out afresh
from the generator's recurrence.

The sampler's generator sets x = (69069 x + 1) mod 2^32 and returns floor(x / 256) / 2^24.
Python's integers never overflow, so the modulo is exact; the values printed are those the
program must return, to the last bit (each is a multiple of 2^-24 and exact in a double).

Regenerate the test's tables with:  python3 tests/analysis/lcg_reference.py
"""

MOD = 2 ** 32


def step(x):
    return (69069 * x + 1) % MOD


def value(x):
    return (x // 256) / 2 ** 24


def first_values(seed, count):
    x, out = seed, []
    for _ in range(count):
        x = step(x)
        out.append((x, value(x)))
    return out


def main():
    print("seed 1969: states and values")
    for x, v in first_values(1969, 5):
        print(f"  {x}  {v!r}")
    # The largest state: 69069 (2^32 - 1) + 1 = 2^32 - 69068, far past 2^32 before the modulo.
    for seed in (MOD - 1, 123456789):
        x = step(seed)
        print(f"seed {seed}: 69069 x + 1 = {69069 * seed + 1}, state {x}, value {value(x)!r}")


def seed_before_a_half(steps_before):
    """The seed from which draw number steps_before + 1 returns exactly 0.5 (state 2^31):
    the recurrence run backwards with the inverse of 69069 modulo 2^32."""
    inverse = pow(69069, -1, MOD)
    x = MOD // 2
    for _ in range(steps_before + 1):
        x = ((x - 1) * inverse) % MOD
    return x


def main_half():
    # oat with one parameter draws its order (one draw), then the direction: the second draw.
    seed = seed_before_a_half(1)
    print(f"seed {seed}: draws", [v for _, v in first_values(seed, 2)])


if __name__ == "__main__":
    main()
    main_half()
