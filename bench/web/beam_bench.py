"""The beam's figures for `make bench`: particles per second natively (one
thread and several, kf_beam_rate) and in the page (one Web Worker and
several, strahl.html?workers=N), each against the integrator's floor; the
parallel efficiency; 1,000,000 particles at vx 50 % on gold; and the
longest gap between two of the browser's frames while the beam runs, in
Chromium, WebKit (WebKitWebDriver's MiniBrowser) and Firefox (over
WebDriver BiDi with the repository's puppeteer-core)."""
import json
import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "web"))
import webtest  # noqa: E402

NATIVE_BEAM = ROOT / "build/bench/bench/kf_beam_rate"


class Page(webtest.WebTest):
    def runTest(self):
        pass


def page_run(page, workers, particles):
    """One beam of alpha particles at gold, vx 50, in the page: particles
    and passes per second while it ran, its longest frame gap and its
    pictures per second."""
    page.load(page.server.url + "strahl.html" + ("?workers=%d" % workers if workers else ""))
    page.wait_for(lambda: page.driver.execute_script("return KfStrahl.state().ready"), "the beam page")
    page.driver.execute_script("document.getElementById('count').value = arguments[0]", particles)
    page.driver.execute_script(PRESS_START)
    page.wait_for(lambda: page.driver.execute_script("return KfStrahl.state().finished"), "the beam", 600)
    s = page.driver.execute_script("var s = KfStrahl.state(); delete s.counts; return s")
    seconds = s["activeMs"] / 1000
    return {"particlesPerSecond": s["done"] / seconds, "passesPerSecond": s["passes"] / seconds,
            "seconds": seconds, "longestGap": s["longestGap"], "updatesPerSecond": s["updates"] / seconds,
            "framesPerSecond": s["frames"] / seconds,
            "workers": s["workers"]}


# Start is pressed from a timer of the page, as a click of the user's is
# one task of its own: a driver's script or click runs inside the page's
# frame (in WebKit 20 to 40 ms of it), and would be counted as the beam's.
PRESS_START = "setTimeout(function () { document.getElementById('start').click(); }, 100)"


# One beam in Firefox: the page's state at its end, as JSON on stdout.
FIREFOX_BEAM = r"""
const [modules, serve, web, particles] = process.argv.slice(1);
const puppeteer = require(require.resolve("puppeteer-core", { paths: [modules] }));
const { spawn } = require("node:child_process");
const { mkdtempSync } = require("node:fs");
const server = spawn("/usr/bin/python3", [serve, web, "0"], { stdio: ["ignore", "pipe", "ignore"] });
(async () => {
  const url = await new Promise((done) => server.stdout.once("data", (d) => done(String(d).trim())));
  const browser = await puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr",
    headless: true, userDataDir: mkdtempSync(require("node:os").tmpdir() + "/kf-bench-firefox-") });
  try {
    const page = await browser.newPage();
    await page.goto(url + "strahl.html");
    await page.waitForFunction(() => window.KfStrahl && KfStrahl.state().ready, { timeout: 60000 });
    await page.evaluate((n) => {
      document.getElementById("count").value = n;
      setTimeout(() => document.getElementById("start").click(), 100);  // as PRESS_START
    }, particles);
    await page.waitForFunction(() => KfStrahl.state().finished, { timeout: 600000, polling: 200 });
    console.log(JSON.stringify(await page.evaluate(() => { const s = KfStrahl.state(); delete s.counts; return s; })));
  } finally {
    await browser.close();
    server.kill();
  }
})().catch((e) => { console.error(e); process.exit(1); });
"""


def engine_gaps(particles=1_000_000):
    """The longest frame gap of one beam on every core but the page's, in
    each engine: (longest gap in ms, frames painted per second)."""
    gaps = {}
    for engine in ("chromium", "webkit"):
        webtest.ENGINE = engine
        page = Page()
        page.setUp()
        try:
            r = page_run(page, 0, particles)
        finally:
            page.driver.quit()
            if engine == "webkit":
                page.display.kill()
            page.server.stop()
        gaps[engine] = (r["longestGap"], r["framesPerSecond"])
    webtest.ENGINE = os.environ.get("KF_WEB_ENGINE", "chromium")
    run = subprocess.run(["node", "-e", FIREFOX_BEAM, str(ROOT / "node_modules"), str(ROOT / "backends/web/serve.py"),
                          str(webtest.WEB_DIR), str(particles)], capture_output=True, text=True, timeout=900)
    if run.returncode == 0:
        s = json.loads(run.stdout.strip().splitlines()[-1])
        gaps["firefox"] = (s["longestGap"], s["frames"] / (s["activeMs"] / 1000))
    else:
        print("  (no beam in Firefox: %s)" % run.stderr.strip().splitlines()[-1:], file=sys.stderr)
    return gaps


def measure():
    native = json.loads(subprocess.run([str(NATIVE_BEAM)], capture_output=True, text=True, check=True).stdout)
    page = Page()
    page.setUp()
    try:
        cores = page.driver.execute_script("return navigator.hardwareConcurrency")
        workers = {}
        for k in [k for k in (1, 2, 4, 8) if k <= cores]:
            # The best of two, as other work on the machine only slows a run down.
            runs = [page_run(page, k, 50000 * k) for _ in range(2)]
            workers[k] = max(runs, key=lambda r: r["particlesPerSecond"])
        million = page_run(page, min(8, cores), 1_000_000)
        everyCore = page_run(page, 0, 1_000_000)
    finally:
        page.driver.quit()
        page.server.stop()
    return native, cores, workers, million, everyCore, engine_gaps()


def report():
    native, cores, workers, million, every, gaps = measure()
    floor = native["floorPassesPerSecond"]
    one_native = native["threads"]["1"]
    print("  beam: alpha particles at gold, vx 50 %%, radius 231 fm (the integrator's floor "
          "%.1f M passes/s, native, default line)" % (floor / 1e6))
    print("                                 particles/s   passes/s   of floor   parallel efficiency")
    for key, r in native["threads"].items():
        k = int(key)
        print("    native, %2d thread%s         %10.0f %10.3g %10.3f %10.3f" % (
            k, " " if k == 1 else "s", r["particlesPerSecond"], r["passesPerSecond"], r["passesPerSecond"] / floor,
            r["particlesPerSecond"] / (k * one_native["particlesPerSecond"])))
    one_page = workers[1]
    for k, r in workers.items():
        print("    page, %2d Web Worker%s       %10.0f %10.3g %10.3f %10.3f" % (
            k, " " if k == 1 else "s", r["particlesPerSecond"], r["passesPerSecond"], r["passesPerSecond"] / floor,
            r["particlesPerSecond"] / (k * one_page["particlesPerSecond"])))
    ratio = one_page["particlesPerSecond"] / one_native["particlesPerSecond"]
    print("  %-28s %8.3f (goal >= 0.8: %s)" % ("page / native, one core", ratio, "met" if ratio >= 0.8 else "NOT met"))
    if 8 in workers:
        eff = workers[8]["particlesPerSecond"] / (8 * one_page["particlesPerSecond"])
        print("  %-28s %8.3f (goal >= 0.8: %s)" % ("page efficiency, 8 workers", eff, "met" if eff >= 0.8 else "NOT met"))
    print("  %-28s %8.2f s native on %d threads, %.2f s in the page on %d workers (goal < 10 s: %s)" % (
        "1,000,000 particles", native["millionSeconds"], native["millionThreads"], million["seconds"],
        million["workers"], "met" if max(native["millionSeconds"], million["seconds"]) < 10 else "NOT met"))
    print("  %-28s %8.2f s on %d workers (navigator.hardwareConcurrency = %d less the one the page keeps)" % (
        "1,000,000, every core", every["seconds"], every["workers"], cores))
    gap = max(million["longestGap"], every["longestGap"])
    print("  %-28s %8.1f ms (goal < 50 ms: %s); the browser painted %.0f frames/s, the chart %.0f pictures/s" % (
        "longest frame gap in a beam", gap, "met" if gap < 50 else "NOT met",
        min(million["framesPerSecond"], every["framesPerSecond"]),
        min(million["updatesPerSecond"], every["updatesPerSecond"])))
    for engine, (longest, fps) in gaps.items():
        print("  %-28s %8.1f ms (goal < 50 ms: %s); %.0f frames/s" % (
            "longest gap, " + engine, longest, "met" if longest < 50 else "NOT met", fps))
