#!/usr/bin/python3
"""Figures of the web edition, for `make bench`: the size of the module,
the time to the first screen in headless Chromium, the integrator's passes
per second in the browser against the native build in the same run,
wake-ups while the program waits for a click, the pace of a delay-1
line, the longest line against the native runner, and the beam
(beam_bench.py). Needs build/web (make web), the web preset's bench module
and the bench preset's native kf_integrator_rate and kf_beam_rate."""
import gzip
import json
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "web"))
import webtest  # noqa: E402
import web_tests  # noqa: E402
import beam_bench  # noqa: E402

NATIVE_RATE = ROOT / "build/bench/bench/web/kf_integrator_rate"
WEB_RATE_DIR = ROOT / "build/web-build/bench/web"
LINES = ["alpha", "electron", "electron-oblique", "electron-watched"]
# Each key's line in integrator_rate.cpp, and whether its nearest approach
# is watched (as when the page draws a line for a screen reader).
LINE_RUNS = {"alpha": (0, 0), "electron": (1, 0), "electron-oblique": (2, 0), "electron-watched": (1, 1)}


class Bench(webtest.WebTest):
    """The test machinery, used to measure rather than to check."""
    def runTest(self):
        pass


def browser(directory=webtest.WEB_DIR):
    b = Bench()
    b.server = None
    webtest.WEB_DIR_SAVED = webtest.WEB_DIR
    b.setUp()
    if directory != webtest.WEB_DIR:
        b.server.stop()
        b.server = webtest.Server(directory)
    return b


def sizes():
    out = {}
    for name in ("kernflug.wasm", "kernflug.js"):
        raw = (webtest.WEB_DIR / name).read_bytes()
        out[name] = (len(raw), len(gzip.compress(raw, 9)))
    return out


def first_screen_ms(runs=3):
    times = []
    for _ in range(runs):
        b = browser()
        try:
            b.open_page()
            times.append(b.driver.execute_script("return Module.kf.firstFrameAt"))
        finally:
            b.tearDown()
    return statistics.median(times)


def integrator_rates(seconds=1.0, rounds=3):
    """Native, the page's build and the build without Asyncify, in turn,
    `rounds` times; the best of each, as other work on the machine only
    ever slows a run down."""
    modules = ("kf_integrator_rate", "kf_integrator_rate_plain")
    best = {m: dict.fromkeys(LINES, 0.0) for m in ("native",) + modules}
    b = browser(WEB_RATE_DIR)
    try:
        for _ in range(rounds):
            native = json.loads(subprocess.run([str(NATIVE_RATE), str(seconds)], capture_output=True, text=True,
                                               check=True).stdout)
            for key in LINES:
                best["native"][key] = max(best["native"][key], native[key])
            for module in modules:
                b.driver.get(b.server.url + "integrator_rate.html?" + module)
                b.wait_for(lambda: b.driver.execute_script("return !!(window.Module && Module.calledRun)"), module)
                for key in LINES:
                    line, watched = LINE_RUNS[key]
                    rate = b.driver.execute_script(
                        "return Module.__ZN2kf5bench21watchedIntegratorRateEidi(%d, %f, %d)" % (line, seconds, watched))
                    best[module][key] = max(best[module][key], rate)
    finally:
        b.driver.quit()
        b.server.stop()
    return best["native"], best[modules[0]], best[modules[1]]


def idle_and_pace():
    b = browser()
    try:
        b.open_page()
        b.wait_for(lambda: b.waiting_for() == 0, "the main screen")
        before = b.driver.execute_script("return Module.kf.wakeups")
        time.sleep(5)
        idle = (b.driver.execute_script("return Module.kf.wakeups") - before) / 5.0
        # "Faktoren", the delay field, 1, Enter, "Okay", then "Start".
        b.click(*web_tests.FAKTOREN)
        b.click(*web_tests.DELAY_FIELD)
        b.keys("1\n")
        b.wait_for(lambda: b.waiting_for() == 0, "the field taken")
        b.click(*web_tests.FAKTOREN_OKAY)
        # The browser's own frames, counted while the line is drawn: a page
        # that kept the browser from painting would have few.
        b.driver.execute_script("""
            window.kfPaints = [];
            (function count(t) { window.kfPaints.push(t); requestAnimationFrame(count); })(0);""")
        frames_before = b.driver.execute_script("return Module.kf.frames")
        px, py = b.point(*web_tests.START)
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        builder = ActionBuilder(b.driver)
        builder.pointer_action.move_to_location(px, py).pointer_down().pointer_up()
        builder.perform()
        b.wait_for(lambda: b.driver.execute_script("return Module.kf.mouseWaitAt > Module.kf.lastReleaseAt"),
                   "the delayed line", timeout=60)
        line_ms = b.driver.execute_script("return Module.kf.mouseWaitAt - Module.kf.lastReleaseAt")
        frames, paints = b.driver.execute_script("""
            var k = Module.kf;
            return [k.frames, window.kfPaints.filter(function (t) {
              return t > k.lastReleaseAt && t <= k.mouseWaitAt; }).length];""")
    finally:
        b.tearDown()
    return idle, line_ms, (frames - frames_before) * 1000 / line_ms, paints * 1000 / line_ms


def headless_seconds(script_text):
    folder = pathlib.Path(tempfile.mkdtemp(prefix="kf-web-bench-"))
    shutil.copyfile(webtest.DRIVER_FILE, folder / "VGA16.BGI")
    (folder / "s.txt").write_text(script_text, encoding="utf-8")
    t0 = time.perf_counter()
    subprocess.run([webtest.HEADLESS, "s.txt"], cwd=folder, capture_output=True, check=True)
    return time.perf_counter() - t0


def long_line():
    """The longest line (some 26 million passes) in the page and in the
    native headless runner, and how the page kept painting meanwhile."""
    setup = web_tests.script(*[s + "\n" if isinstance(s, str) else s for s in web_tests.LONG_LINE])
    native_ms = 1000 * (headless_seconds(setup + web_tests.script(web_tests.START)) - headless_seconds(setup))
    b = browser()
    try:
        b.open_page()
        web_tests.replay(b, web_tests.LONG_LINE)
        b.driver.execute_script("""
            window.kfPaints = [];
            (function count(t) { window.kfPaints.push(t); requestAnimationFrame(count); })(0);""")
        frames_before = b.driver.execute_script("return Module.kf.frames")
        px, py = b.point(*web_tests.START)
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        builder = ActionBuilder(b.driver)
        builder.pointer_action.move_to_location(px, py).pointer_down().pointer_up()
        builder.perform()
        b.wait_for(lambda: b.driver.execute_script("return Module.kf.mouseWaitAt > Module.kf.lastReleaseAt"),
                   "the long line", timeout=120)
        line_ms, frames, paints = b.driver.execute_script("""
            var k = Module.kf, p = window.kfPaints.filter(function (t) {
              return t > k.lastReleaseAt && t <= k.mouseWaitAt; });
            var gap = 0;
            for (var i = 1; i < p.length; ++i) gap = Math.max(gap, p[i] - p[i - 1]);
            return [k.mouseWaitAt - k.lastReleaseAt, k.frames, [p.length, gap]];""")
    finally:
        b.tearDown()
    return native_ms, line_ms, (frames - frames_before) * 1000 / line_ms, paints[0] * 1000 / line_ms, paints[1]


def main():
    if not (webtest.WEB_DIR / "index.html").exists():
        sys.exit("web_bench: no build/web: run make web")
    s = sizes()
    total_raw = sum(r for r, _ in s.values())
    total_gz = sum(g for _, g in s.values())
    first = first_screen_ms()
    native, web, plain = integrator_rates()
    idle, line_ms, frame_rate, paint_rate = idle_and_pace()
    long_native, long_web, long_frames, long_paints, long_gap = long_line()
    print()
    print("Web edition (headless Chromium %s)" % subprocess.run(["/usr/bin/chromium", "--version"],
                                                                  capture_output=True, text=True).stdout.strip())
    for name, (raw, gz) in s.items():
        print("  %-28s %8.1f KiB, gzip %7.1f KiB" % (name, raw / 1024, gz / 1024))
    print("  %-28s %8.1f KiB, gzip %7.1f KiB" % (".wasm + .js", total_raw / 1024, total_gz / 1024))
    print("  %-28s %8.0f ms (median of 3 first visits)" % ("navigation to first screen", first))
    print("  integrator, passes/s, best of 3 rounds:")
    print("                                 native        web    web/native   (without Asyncify)")
    for key in LINES:
        print("    %-24s %10.3g %10.3g %10.3f   %10.3f" % (key, native[key], web[key], web[key] / native[key],
                                                       plain[key] / native[key]))
    print("  %-28s %8.2f /s (over 5 s)" % ("wake-ups while idle", idle))
    print("  %-28s %8.0f ms (982 passes at delay 1: %+.1f %%)" % ("delay-1 default line", line_ms,
                                                                 100 * (line_ms - 982) / 982))
    print("  %-28s %8.0f /s (the browser painted %.0f /s)" % ("pictures during that line", frame_rate,
                                                              paint_rate))
    print("  %-28s %8.0f ms (native headless %.0f ms, ratio %.2f)" % ("longest line, 26 M passes", long_web,
                                                                      long_native, long_native / long_web))
    print("  %-28s %8.0f /s (the browser painted %.0f /s, longest gap %.0f ms)" % (
        "pictures during that line", long_frames, long_paints, long_gap))
    beam_bench.report()


if __name__ == "__main__":
    main()
