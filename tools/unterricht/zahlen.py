#!/usr/bin/env python3
"""The numbers of the teachers' guide that kernflug-auswertung does not print.

Computed here on their own, without the program's code: the model's orbit
by a Runge-Kutta integration and from the conic, the real electron from
the relativistic equations of motion. Run: python3 tools/unterricht/zahlen.py

Sources: E. Rutherford, Phil. Mag. (6) 21, 669 (1911) for the hyperbola and
tan(theta/2) = d / (2 b); Landau and Lifshitz, The Classical Theory of
Fields, section 39, for the relativistic orbit; N. F. Mott, Proc. R. Soc. A 124, 425 (1929) for the
scattering of a Dirac electron by a point charge (the partial-wave series below, summed as
D. R. Yennie, D. G. Ravenhall, R. N. Wilson, Phys. Rev. 95, 500 (1954) do; the phase shifts
as in J. A. Doggett, L. V. Spencer, Phys. Rev. 103, 1597 (1956)) and its first order
1 - beta^2 sin^2(theta/2); constants CODATA 2018.
"""

import cmath
import math

HC = 1239.841984  # MeV fm
HBARC = 197.3269804  # MeV fm
ALPHA = 1 / 137.035999
COULOMB = HBARC * ALPHA  # e^2 / (4 pi eps0) = 1.43996 MeV fm
ME = 0.51099895  # MeV
MALPHA = 3727.3794  # MeV
C = 2.99792458e8  # m/s

# The model, as docs/auswertung.md describes it: lengths in 10 fm, the
# alpha particle starts at along = -23.4 with speed vx, K = Z * 1250 / 10;
# the electron at -23.6 with 10 vx, K = -Z * 625 / 0.0015. The drawing area
# ends at along = 22.8 and across = +-23.3 (and -25.9 behind the start).
BOX = (-25.9, 22.8, -23.3, 23.3)


def deg(rad):
    return rad * 180 / math.pi


def rk4_orbit(x, y, vx, vy, k, dt, stop):
    """Runge-Kutta, 4th order, under the acceleration k r / r^3."""

    def acc(x, y):
        r3 = math.hypot(x, y) ** 3
        return k * x / r3, k * y / r3

    rmin = math.hypot(x, y)
    while not stop(x, y):
        ax1, ay1 = acc(x, y)
        ax2, ay2 = acc(x + vx * dt / 2, y + vy * dt / 2)
        bx2, by2 = vx + ax1 * dt / 2, vy + ay1 * dt / 2
        ax3, ay3 = acc(x + bx2 * dt / 2, y + by2 * dt / 2)
        bx3, by3 = vx + ax2 * dt / 2, vy + ay2 * dt / 2
        ax4, ay4 = acc(x + bx3 * dt, y + by3 * dt)
        bx4, by4 = vx + ax3 * dt, vy + ay3 * dt
        x += dt * (vx + 2 * bx2 + 2 * bx3 + bx4) / 6
        y += dt * (vy + 2 * by2 + 2 * by3 + by4) / 6
        vx += dt * (ax1 + 2 * ax2 + 2 * ax3 + ax4) / 6
        vy += dt * (ay1 + 2 * ay2 + 2 * ay3 + ay4) / 6
        rmin = min(rmin, math.hypot(x, y))
    return x, y, vx, vy, rmin


def outside_box(x, y):
    return x <= BOX[0] or x >= BOX[1] or y <= BOX[2] or y >= BOX[3]


def far_direction(x, y, vx, vy, k, backwards):
    """The direction of flight (degrees against the beam, signed) far from
    the nucleus, forwards or backwards in time, by Runge-Kutta with a step
    that grows with r; at r = 10^6 the field turns it by less than 0.001°."""
    sign = -1.0 if backwards else 1.0

    def f(s):
        x, y, vx, vy = s
        r3 = math.hypot(x, y) ** 3
        return (vx, vy, k * x / r3, k * y / r3)

    st = (x, y, vx, vy)
    while math.hypot(st[0], st[1]) < 1e6:
        dt = sign * 1e-3 * math.hypot(st[0], st[1]) / math.hypot(st[2], st[3])
        k1 = f(st)
        k2 = f(tuple(st[i] + dt / 2 * k1[i] for i in range(4)))
        k3 = f(tuple(st[i] + dt / 2 * k2[i] for i in range(4)))
        k4 = f(tuple(st[i] + dt * k3[i] for i in range(4)))
        st = tuple(st[i] + dt / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) for i in range(4))
    return deg(math.atan2(st[3], st[2]))


def alpha_default_line():
    print("Die erste Linie: α-Teilchen an Gold, vx 50 %, p = 25 fm")
    z, vx, p = 79, 50.0, 25.0
    k = z * 1250 / 10
    x0, y0 = -23.4, p / 10
    r0 = math.hypot(x0, y0)
    kinetic = vx * vx / 2
    potential = k / r0
    print(f"  Start {10 * r0:.1f} fm vom Kern; potenzielle / kinetische Energie dort = {potential / kinetic:.3f}")
    v_inf = math.sqrt(vx * vx + 2 * potential)
    h = abs(x0 * 0 - y0 * vx)
    b_inf = h / v_inf
    print(f"  Geschwindigkeit weit weg {v_inf / vx:.4f} mal die Startgeschwindigkeit; b weit weg = {10 * b_inf:.2f} fm")

    rutherford = deg(2 * math.atan(k / (vx * vx * y0)))
    x, y, ux, uy, rmin = rk4_orbit(x0, y0, vx, 0.0, k, 1e-5, outside_box)
    exit_angle = deg(math.atan2(abs(uy), ux))
    in_deg = far_direction(x0, y0, vx, 0.0, k, True)
    out_deg = abs(far_direction(x0, y0, vx, 0.0, k, False))
    full = deg(2 * math.atan(k / (v_inf * v_inf * b_inf)))
    print(f"  Rutherford mit Startgeschwindigkeit und p: {rutherford:.2f}°")
    print(f"  Rutherford der wirklichen Hyperbel (v und b weit weg): {full:.2f}°"
          f"  (Unterschied {rutherford - full:.2f}°)")
    print(f"  Winkel am Rand des Felds (RK4): {exit_angle:.2f}°, rmin {10 * rmin:.2f} fm")
    print(f"  auslaufende Asymptote: {out_deg:.2f}°, also kostet das Ende am Rand {out_deg - exit_angle:.2f}°")
    print(f"  einlaufende Asymptote gegen die Strahlrichtung: {abs(in_deg):.2f}° (Ablenkung vor dem Start)")
    print(f"  Summe: {rutherford - full:.2f} + {out_deg - exit_angle:.2f} + {abs(in_deg):.2f} = "
          f"{rutherford - full + out_deg - exit_angle + abs(in_deg):.2f}° = {rutherford:.2f} - {exit_angle:.2f}")

    # Head on: where the model turns back.
    turn = k / (vx * vx / 2 + k / 23.4)
    print(f"  p = 0: Umkehr bei {10 * turn:.1f} fm (Modell)")

    print("Drei Energien")
    print(f"  Anzeige: E = 0,19 MeV × vx = {0.19 * vx:.2f} MeV")
    v = vx / 100 * 3.0e7
    print(f"  ½ m v² mit v = {v:.3g} m/s: {0.5 * MALPHA * (v / C) ** 2:.2f} MeV")
    model = 2 * z * COULOMB * vx * vx / (20 * k)
    print(f"  die Bahn des Modells (Rutherford-Winkel) wie ein echtes α-Teilchen von {model:.2f} MeV")
    print(f"  mit der Geschwindigkeit weit weg: {model * (v_inf / vx) ** 2:.2f} MeV")
    a_real = 2 * z * COULOMB / (2 * 0.19 * vx)
    print(f"  echtes α-Teilchen mit 9,5 MeV bei p = 25 fm: {deg(2 * math.atan(a_real / 25)):.2f}°,"
          f" Umkehr zentral bei {2 * a_real:.1f} fm")


def electron_model():
    print("Das Elektron des Modells (Gesamtenergie v²/2 + K/r am Start, Modelleinheiten)")
    for name, z in (("Kupfer", 29), ("Gold", 79)):
        k = -z * 625 / 0.0015
        worst = max((100 * 10) ** 2 / 2 + k / math.hypot(23.6, 23.1), (100 * 10) ** 2 / 2 + k / 23.6)
        best = (1 * 10) ** 2 / 2 + k / 23.6
        print(f"  {name}: größte Gesamtenergie (vx 100, |p| 231 fm) {worst:.0f}, kleinste {best:.0f}")
    for name, z in (("Kupfer", 29), ("Gold", 79)):
        k = -z * 625 / 0.0015
        # The largest vx at which every p is bound: v^2/2 < |K| / r_max.
        vmax = math.sqrt(2 * -k / math.hypot(23.6, 23.1)) / 10
        print(f"  {name}: gebunden für jedes p bis vx = {min(vmax, 100):.1f} %")


def relativistic_electron(z, kinetic, b):
    """Deflection in degrees of a classical relativistic electron attracted by
    Z, from infinity at impact parameter b (fm); None when it falls in.
    From the orbit u'' + g^2 u = kappa E / L^2 (Landau-Lifshitz 2, section 39)."""
    kappa = z * COULOMB
    total = kinetic + ME
    pc = math.sqrt(kinetic * (kinetic + 2 * ME))
    ell = pc * b
    if ell <= kappa:
        return None
    g = math.sqrt(1 - (kappa / ell) ** 2)
    c0 = kappa * total / (ell * ell * g * g)
    amp = math.sqrt((pc / ell) ** 2 + c0 * c0 * g * g) / g
    sweep = 2 * math.acos(-c0 / amp) / g
    turn = sweep - math.pi
    return deg(math.acos(math.cos(turn)))


def relativistic_electron_rk4(z, kinetic, b, start=4e5):
    """The same by integrating dp/dt = -kappa r / r^3, dr/dt = p / E (c = 1),
    from 4 10^5 fm before the nucleus to as far behind it; what the field
    turns beyond that is below 0.02°. NaN if the energy drifts."""
    kappa = z * COULOMB
    pc = math.sqrt(kinetic * (kinetic + 2 * ME))
    x, y, px, py = -start, b, pc, 0.0
    total = math.sqrt(pc * pc + ME * ME) - kappa / math.hypot(x, y)
    while True:
        r = math.hypot(x, y)
        if r < 1e-3:
            return None
        if r > start and x * px + y * py > 0:
            break
        dt = 2e-3 * max(r, 1.0)

        def f(s):
            x, y, px, py = s
            e = math.sqrt(px * px + py * py + ME * ME)
            r3 = math.hypot(x, y) ** 3
            return (px / e, py / e, -kappa * x / r3, -kappa * y / r3)

        s = (x, y, px, py)
        k1 = f(s)
        k2 = f(tuple(s[i] + dt / 2 * k1[i] for i in range(4)))
        k3 = f(tuple(s[i] + dt / 2 * k2[i] for i in range(4)))
        k4 = f(tuple(s[i] + dt * k3[i] for i in range(4)))
        x, y, px, py = (s[i] + dt / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) for i in range(4))
        if abs(math.sqrt(px * px + py * py + ME * ME) - kappa / math.hypot(x, y) - total) > 1e-3 * total:
            return float("nan")
    return deg(math.atan2(abs(py), px))


def electron_real():
    print("Das echte Elektron von 1,3 MeV (vx 50 %)")
    kinetic = 1.3
    pc = math.sqrt(kinetic * (kinetic + 2 * ME))
    beta = pc / (kinetic + ME)
    for name, z in (("Kupfer", 29), ("Gold", 79)):
        print(f"  {name}: λ = h / Impuls = {HC / pc:.1f} fm, η = Zα/β = {z * ALPHA / beta:.3f}")
    print(f"  v/c = {beta:.4f}, p·v = {pc * beta:.4f} MeV")
    a = 79 * COULOMB / (pc * beta)
    print(f"  erste Näherung (p·v statt 2E) bei p = 100 fm: {deg(2 * math.atan(a / 100)):.1f}°")
    print(f"  klassisch relativistisch bei p = 100 fm: {relativistic_electron(79, kinetic, 100):.1f}°"
          f" (numerisch {relativistic_electron_rk4(79, kinetic, 100):.1f}°)")
    print(f"  fällt auf den Kern unter p = Zα ħc / (p c) = {79 * COULOMB / pc:.1f} fm")
    print(f"  λ bei vx 1 (0,026 MeV) und vx 100 (2,6 MeV): {HC / math.sqrt(0.026 * (0.026 + 2 * ME)):.0f} fm,"
          f" {HC / math.sqrt(2.6 * (2.6 + 2 * ME)):.0f} fm")
    slow = math.sqrt(0.026 * (0.026 + 2 * ME)) / (0.026 + ME)
    print(f"  größtes η (Gold, vx 1): {79 * ALPHA / slow:.2f}")
    alpha_beta = math.sqrt(9.5 * (9.5 + 2 * MALPHA)) / (9.5 + MALPHA)
    print(f"  zum Vergleich das α-Teilchen von 9,5 MeV an Gold: η = {2 * 79 * ALPHA / alpha_beta:.1f}")


def log_gamma(z):
    """ln Gamma(z) for complex z with Re z > 0: the recurrence up to Re z >= 20,
    then Stirling's series (its error there is below 1e-15)."""
    shift = 0j
    while z.real < 20:
        shift -= cmath.log(z)
        z += 1
    w = 1 / (z * z)
    series = (1 / 12 - w * (1 / 360 - w * (1 / 1260 - w / 1680))) / z
    return (z - 0.5) * cmath.log(z) - z + 0.5 * math.log(2 * math.pi) + series + shift


def mott_over_rutherford(z, kinetic, angles, charge=-1, terms=3000, reductions=3):
    """The cross section of a Dirac electron (charge -1) or positron (+1) of
    the given kinetic energy in MeV in the field of a point charge Z e, over
    Rutherford's (Z alpha hbar c / (2 p c beta))^2 / sin^4(theta/2), at each
    angle in degrees (0 < theta <= 180).

    The amplitudes are Mott's partial-wave series
        f = sum_l [(l+1)(S_{-l-1} - 1) + l (S_l - 1)] P_l(cos theta) / (2ik),
        g = sum_l [S_{-l-1} - S_l] P_l^1(cos theta) / (2ik),
    dsigma/dOmega = |f|^2 + |g|^2, with S_kappa = exp(2 i delta_kappa) of the
    Dirac equation in the point Coulomb field:
        S = (-kappa + i y') / (rho + i y) Gamma(rho - i y) / Gamma(rho + i y) exp(i pi (l - rho)),
    rho = sqrt(kappa^2 - (Z alpha)^2), y = -charge Z alpha / beta,
    y' = -charge Z alpha m c^2 / (p c). The series does not converge as it
    stands (the Coulomb field reaches to infinity); multiplied by
    (1 - cos theta)^m its coefficients fall off fast enough, so they are
    reduced m times and the sum divided by (1 - cos theta)^m."""
    za = z * ALPHA
    pc = math.sqrt(kinetic * (kinetic + 2 * ME))
    beta = pc / (kinetic + ME)
    y = -charge * za / beta
    y_rest = -charge * za * ME / pc

    def s(kappa):
        rho = math.sqrt(kappa * kappa - za * za)
        l = kappa if kappa > 0 else -kappa - 1
        ratio = cmath.exp(log_gamma(complex(rho, -y)) - log_gamma(complex(rho, y)))
        return (-kappa + 1j * y_rest) / (rho + 1j * y) * ratio * cmath.exp(1j * math.pi * (l - rho))

    minus = [s(-l - 1) for l in range(terms)]
    plus = [0j] + [s(l) for l in range(1, terms)]
    a = [(l + 1) * (minus[l] - 1) + l * (plus[l] - 1) for l in range(terms)]
    b = [0j] + [minus[l] - plus[l] for l in range(1, terms)]
    # (1 - x) sum a_l P_l: x P_l = ((l+1) P_{l+1} + l P_{l-1}) / (2l+1), and
    # x P_l^1 = (l P_{l+1}^1 + (l+1) P_{l-1}^1) / (2l+1).
    for _ in range(reductions):
        a = [a[l] - (l + 1) / (2 * l + 3) * a[l + 1] - (l / (2 * l - 1) * a[l - 1] if l else 0)
             for l in range(len(a) - 1)]
        b = [0j] + [b[l] - (l + 2) / (2 * l + 3) * b[l + 1] - ((l - 1) / (2 * l - 1) * b[l - 1] if l > 1 else 0)
                    for l in range(1, len(b) - 1)]
    ratios = []
    for angle in angles:
        x = math.cos(math.radians(angle))
        sine = math.sqrt(max(0.0, 1 - x * x))
        f = g = 0j
        p_prev, p = 0.0, 1.0  # P_{l-1}, P_l
        q_prev, q = 0.0, 0.0  # P_{l-1}^1, P_l^1
        for l in range(len(a)):
            f += a[l] * p
            if l:
                g += b[l] * q
            p_prev, p = p, ((2 * l + 1) * x * p - l * p_prev) / (l + 1)
            q_prev, q = q, (sine if l == 0 else ((2 * l + 1) * x * q - (l + 1) * q_prev) / l)
        weight = (1 - x) ** reductions
        cross = (abs(f) ** 2 + abs(g) ** 2) / weight ** 2  # times 1 / (4 k^2)
        rutherford = y * y / math.sin(math.radians(angle) / 2) ** 4  # the same
        ratios.append(cross / rutherford)
    return ratios


def mott_first_order(kinetic, angle):
    pc = math.sqrt(kinetic * (kinetic + 2 * ME))
    beta = pc / (kinetic + ME)
    return 1 - (beta * math.sin(math.radians(angle) / 2)) ** 2


def electron_mott():
    angles = (30, 60, 90, 120, 150, 180)
    print("Das echte Elektron von 1,3 MeV: Streuung (Mott, Dirac-Elektron an einer Punktladung) / Rutherford")
    print("  Winkel:                 " + "  ".join(f"{a:>5}°" for a in angles))
    for name, z in (("Gold", 79), ("Kupfer", 29), ("Kohlenstoff", 6)):
        exact = mott_over_rutherford(z, 1.3, angles)
        print(f"  {name + ', exakt:':<24}" + "  ".join(f"{r:6.2f}" for r in exact))
    print("  erste Näherung 1 − β² sin²(θ/2): " + "  ".join(f"{mott_first_order(1.3, a):6.2f}" for a in angles))
    carbon = mott_over_rutherford(6, 1.3, angles)
    worst = max(abs(c / mott_first_order(1.3, a) - 1) for c, a in zip(carbon, angles))
    print(f"  Kohlenstoff: exakt und erste Näherung weichen um höchstens {100 * worst:.0f} % voneinander ab")
    every_degree = range(10, 181)
    top = max(zip(mott_over_rutherford(79, 1.3, every_degree), every_degree))
    print(f"  Gold: größter Faktor {top[0]:.2f} bei {top[1]}°")
    print(f"  Gold, Zα = {79 * ALPHA:.2f}; Kernradius 1,2 fm × 197^(1/3) = {1.2 * 197.0 ** (1 / 3):.1f} fm")


def nuclei():
    print("Kernradien, R = 1,2 fm × A^(1/3) (Krane, Introductory Nuclear Physics, Kap. 3)")
    # Drawn: the radius of the disc on the screen in pixels, 1 pixel = 1 fm.
    for name, mass, drawn in (("Kupfer", 63.5, 6), ("Silber", 107.9, 9), ("Platin", 195.1, 15), ("Gold", 197.0, 16)):
        print(f"  {name}: A = {mass}, R = {1.2 * mass ** (1 / 3):.1f} fm, gezeichnet {drawn} fm")
    d = 2 * 79 * COULOMB / 9.5
    print(f"  Gold, 9,5 MeV zentral: kleinster Abstand d = 2·79·1,44/9,5 = {d:.1f} fm, also R_Kern < {d:.0f} fm")
    d77 = 2 * 79 * COULOMB / 7.7
    print(f"  Rutherford 1911 (α von RaC, 7,7 MeV): d = {d77:.1f} fm")


def thomson():
    # The atom's radius: half the distance of neighbouring atoms in the metal
    # (C. Kittel, Introduction to Solid State Physics, 8th ed., ch. 1), the
    # value kernflug-auswertung strahl takes too.
    radius = {"Kupfer": 128e3, "Gold": 144e3}  # fm
    print("Thomson-Atom: positive Ladung Z e gleichmäßig in einer Kugel vom Radius R des Atoms")
    # Inside the sphere the field across the nearly straight path at distance
    # b is k Z e b / R^3, the same all along the chord of length
    # 2 sqrt(R^2 - b^2): the impulse across over the momentum gives
    # theta(b) = 2 k z Z e^2 / (p v R) (b/R) sqrt(1 - b^2/R^2), largest at
    # b = R/sqrt(2): theta_max = k z Z e^2 / (p v R); p v = 2E for the alpha
    # particle. Rutherford 1911, section 2 (his theta_2 is the average,
    # pi/4 theta_max).
    kinetic = 9.5
    for name, z in (("Gold", 79), ("Kupfer", 29)):
        big_r = radius[name]
        theta_max = 2 * z * COULOMB / (2 * kinetic * big_r)
        # The same turn by adding up the force across along the chord at
        # b = R/sqrt(2), step by step (midpoint rule, 10^5 steps).
        b = big_r / math.sqrt(2)
        half = math.sqrt(big_r * big_r - b * b)
        steps = 100000
        impulse = 0.0
        for i in range(steps):
            x = -half + (i + 0.5) * 2 * half / steps
            r = math.hypot(x, b)
            field = z * COULOMB * r / big_r ** 3  # force on charge 1, MeV/fm
            impulse += 2 * field * (b / r) * 2 * half / steps  # z = 2
        summed = impulse / (2 * kinetic)  # over p v
        edge = 2 * theta_max * (231 / big_r) * math.sqrt(1 - (231 / big_r) ** 2)
        print(f"  {name}, 9,5 MeV, R = {big_r / 1000:.0f} pm = {big_r:.0f} fm:"
              f" größte Ablenkung {deg(theta_max):.4f}° (aufsummiert {deg(summed):.4f}°),"
              f" im Mittel über die Fläche des Atoms {deg(math.pi / 4 * theta_max):.4f}°;"
              f" bei b = 231 fm (Rand des Strahls) {deg(edge):.6f}°")
    print(f"  ein Elektron des Atoms lenkt ein α-Teilchen höchstens um m_e/m_α = 1/{MALPHA / ME:.0f} rad ="
          f" {deg(ME / MALPHA):.4f}° ab")
    print(f"  Goldatom gegen Goldkern: {radius['Gold']:.0f} fm / {1.2 * 197.0 ** (1 / 3):.1f} fm ="
          f" {radius['Gold'] / (1.2 * 197.0 ** (1 / 3)):.0f}-mal so groß")


def beam_share_beyond_90():
    """The share of the beam page's round beam (radius 231 fm, b spread over
    its area) turned beyond 90°: the line that leaves the drawing area at
    exactly 90° has b90, and a round beam has the share (b90 / 231)^2 inside
    it. The orbit by Runge-Kutta as in alpha_default_line."""
    print("Stunde 4: der Strahl (α-Teilchen, vx 50 %, Radius 231 fm), Anteil über 90°")

    def angle(k, p):
        _, _, ux, uy, _ = rk4_orbit(-23.4, p / 10, 50.0, 0.0, k, 1e-4, outside_box)
        return deg(math.atan2(abs(uy), ux))

    for name, z in (("Gold", 79), ("Kupfer", 29)):
        k = z * 1250 / 10
        lo, hi = 0.5, 231.0
        for _ in range(30):
            mid = (lo + hi) / 2
            if angle(k, mid) > 90:
                lo = mid
            else:
                hi = mid
        share = (lo / 231) ** 2
        print(f"  {name}: 90° bei b = {lo:.2f} fm, Anteil ({lo:.2f}/231)² = {100 * share:.2f} %,"
              f" also etwa jedes {1 / share:.0f}. Teilchen")
        # A real alpha particle turns by 90° where tan(45°) = 1 = d / (2 b),
        # d = 2 z Z e^2 / (4 pi eps0 2E) = z Z 1.44 MeV fm / E.
        model_energy = 2 * z * COULOMB / (2 * lo)
        real_b90 = 2 * z * COULOMB / (2 * 9.5)
        real_share = (real_b90 / 231) ** 2
        print(f"    diese Bahnen sind die eines echten α-Teilchens von {model_energy:.2f} MeV"
              f" (2·{z}·1,44 MeV·fm / (2·{lo:.2f} fm)); ein echtes von 9,5 MeV dreht um 90° bei"
              f" b = {real_b90:.2f} fm, im selben Strahl ({real_b90:.2f}/231)² = {100 * real_share:.2f} %"
              f" über 90°, {share / real_share:.1f}-mal weniger")


def share_beyond_90():
    print("Stunde 4: Anteil der 17 Linien (p = −200 … 200 fm), mit |p| gewichtet, über 90°")
    ps = [-200 + 25 * i for i in range(17)]
    total = sum(abs(p) for p in ps)
    print(f"  Gesamtgewicht {total}; über 90° liegen im Programm die Linien p = −25, 0, 25 (s. tabelle):"
          f" {2 * 25}/{total} = 1/{total / 50:.0f} = {100 * 50 / total:.1f} %")


if __name__ == "__main__":
    alpha_default_line()
    print()
    electron_model()
    print()
    electron_real()
    print()
    electron_mott()
    print()
    nuclei()
    print()
    thomson()
    print()
    share_beyond_90()
    print()
    beam_share_beyond_90()
