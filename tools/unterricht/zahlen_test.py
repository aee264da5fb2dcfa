#!/usr/bin/env python3
"""Checks of tools/unterricht/zahlen.py where the guide quotes a number it
computes and a mistake would not show in its own output."""

import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zahlen  # noqa: E402

ANGLES = (30, 60, 90, 120, 150, 180)


class MottScattering(unittest.TestCase):
    def test_gold_at_1_3_mev_as_tabulated(self):
        # The exact partial-wave result for a point nucleus as the literature
        # gives it for gold (Zα = 0.58), to the two decimals quoted there.
        expected = (1.33, 1.82, 1.85, 1.29, 0.55, 0.21)
        for angle, got, want in zip(ANGLES, zahlen.mott_over_rutherford(79, 1.3, ANGLES), expected):
            with self.subTest(angle=angle):
                self.assertAlmostEqual(got, want, delta=0.006)

    def test_weak_field_reaches_mckinley_feshbach(self):
        # For Z = 1 the terms beyond second order in Zα are below 0.1 %; the
        # positron's term has the other sign.
        for charge in (-1, 1):
            exact = zahlen.mott_over_rutherford(1, 1.3, ANGLES, charge=charge)
            for angle, got in zip(ANGLES, exact):
                half = math.sin(math.radians(angle) / 2)
                beta = math.sqrt(1.3 * (1.3 + 2 * zahlen.ME)) / (1.3 + zahlen.ME)
                want = 1 - (beta * half) ** 2 - charge * math.pi * zahlen.ALPHA * beta * half * (1 - half)
                with self.subTest(charge=charge, angle=angle):
                    self.assertAlmostEqual(got, want, delta=1e-3)

    def test_the_sum_does_not_depend_on_how_it_is_cut(self):
        few = zahlen.mott_over_rutherford(79, 1.3, ANGLES, terms=1500, reductions=2)
        many = zahlen.mott_over_rutherford(79, 1.3, ANGLES, terms=4000, reductions=4)
        for angle, a, b in zip(ANGLES, few, many):
            with self.subTest(angle=angle):
                self.assertAlmostEqual(a, b, delta=1e-6)


if __name__ == "__main__":
    unittest.main()
