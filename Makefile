# One command each: `make run` and `make test` set up a fresh Debian machine,
# build, and then start the program or run every test.
SHELL := /bin/bash
# What building and starting the window needs, and no more (`make run`).
RUN_PACKAGES := cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev console-setup-linux
# The web edition besides (`make web`): Debian's emscripten, and esbuild,
# which bundles the pages' ES modules when make_pages.py makes the pages,
# and markdown-it, which makes the teachers' guides into pages.
WEB_PACKAGES := emscripten esbuild python3 python3-markdown-it
# Everything else the tests, the package, the evaluation tool and the
# benchmarks need (`make test`): the test and benchmark libraries, PLplot,
# Xvfb and its helpers for the window tests, the package tools, the browsers
# and their drivers (Chromium, WebKit, Firefox), Orca with its speech for the
# screen-reader test, Node.js for the JavaScript checks, and the format,
# translation and PDF checks.
TEST_PACKAGES := libgtest-dev libgmock-dev googletest libbenchmark-dev \
            libplplot-dev plplot-driver-cairo \
            xvfb xdotool x11-apps x11-utils imagemagick openbox \
            dpkg-dev debhelper lintian desktop-file-utils appstream man-db \
            $(WEB_PACKAGES) chromium chromium-driver python3-selenium \
            webkit2gtk-driver firefox-esr \
            orca speech-dispatcher espeak-ng at-spi2-core dbus-x11 python3-pyatspi \
            nodejs clang-format poppler-utils gettext
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS := $(shell nproc)

# Installs those of the packages $(1) that are missing.
define install-missing
@missing=""; for p in $(1); do \
  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
done; \
if [ -n "$$missing" ]; then \
  echo "Installing:$$missing"; \
  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
fi
endef

PREFIX ?= /usr/local

.PHONY: deps deps-run deps-web build window run test test-default test-sanitize test-tsan bench demo install deb fuzz soak clean

deps-run:
	$(call install-missing,$(RUN_PACKAGES))

deps-web:
	$(call install-missing,$(RUN_PACKAGES) $(WEB_PACKAGES))

deps:
	$(call install-missing,$(RUN_PACKAGES) $(TEST_PACKAGES))

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# The window program alone (preset window: no tests, no evaluation tool), so
# that starting it needs only RUN_PACKAGES.
window: deps-run
	cmake --preset window
	cmake --build --preset window -j $(JOBS)

run: window
	@mkdir -p run && cp -n build/window/data/VGA16.BGI run/ 2>/dev/null || true
	cd run && ../build/window/kernflug

# The package checks among the tests (label "package") check the .deb of
# `make deb`, and the web tests (label "web") the edition of `make web`, so
# both are built first (the web tests' fixture web.Page also brings
# build/web up to date when they run alone); the JavaScript checks (label
# "js") and the accessibility tests take their npm packages from js-deps.
test-default: build deb web js-deps
	ctest --preset default -j $(JOBS)

test-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The evaluation tool, the part that starts threads, under the thread
# sanitizer (preset tsan: its tests, label "threads", but for the one that
# follows 400,000 exact orbits on one thread, minutes under the sanitizer).
test-tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

test: test-default test-sanitize test-tsan

bench: deps web
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	build/bench/bench/kernflug_bench
	/usr/bin/python3 bench/web/web_bench.py

# A scripted lesson through the headless runner; its pictures go to demo/.
demo: build
	rm -rf build/demo-run && mkdir -p build/demo-run demo
	cp build/default/data/VGA16.BGI build/demo-run/
	cd build/demo-run && ../default/kernflug-headless ../../tools/demo/lesson.txt
	cp build/demo-run/*.png demo/
	@echo "Pictures in demo/:"; ls demo

# Installs under PREFIX (and DESTDIR, for packaging) what docs/window.md lists:
# the programs, the launcher, the driver file, desktop entry, metainfo, icons
# and man pages.
install: build
	DESTDIR="$(DESTDIR)" cmake --install build/default --prefix "$(PREFIX)"

# Each libFuzzer target for FUZZ_SECONDS, on a copy of its seed corpus;
# crashes land in build/fuzz/crashes/TARGET/ (keep one by copying it to
# fuzz/regressions/TARGET/, where every test run replays it).
FUZZ_SECONDS ?= 120
FUZZ_TARGETS := slot_replay slot_load headless_script
fuzz: deps
	@command -v clang++-14 >/dev/null || $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang-14 libclang-rt-14-dev
	cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKF_BUILD_FUZZ=ON -DKF_BUILD_TESTS=OFF -DKF_BUILD_WINDOW=OFF
	cmake --build build/fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t build/fuzz/crashes/$$t && cp -n fuzz/corpus/$$t/* build/fuzz/corpus/$$t/; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  build/fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/crashes/$$t/ build/fuzz/corpus/$$t || exit 1; \
	done

# A long random run of the headless program with a new seed (printed; give
# SOAK_SEED to repeat one).
SOAK_EVENTS ?= 200000
soak: build
	@seed=$${SOAK_SEED:-$$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}; echo "soak seed $$seed, $(SOAK_EVENTS) events"; \
	KF_SOAK_SEED=$$seed KF_SOAK_EVENTS=$(SOAK_EVENTS) build/default/tests/kernflug_tests --gtest_filter='Soak.RandomRun'

clean:
	rm -rf build

# The Debian package, built from a copy of the source tree (without build/),
# since dpkg-buildpackage writes into the parent folder of the tree it builds.
# Leaves build/deb/kernflug_<version>_<arch>.deb (and its -dbgsym package,
# .buildinfo and .changes) in build/deb/.
DEB_DIR := build/deb
deb: deps
	@dpkg-checkbuilddeps >/dev/null 2>&1 || { echo "Installing the build dependencies of debian/control"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends ./; }
	rm -rf $(DEB_DIR) && mkdir -p $(DEB_DIR)/src/kernflug
	tar -cf - --exclude=./build --exclude=./.git --exclude=./run --exclude=./demo --exclude=./node_modules . | tar -xf - -C $(DEB_DIR)/src/kernflug
	cd $(DEB_DIR)/src/kernflug && DEB_BUILD_OPTIONS="parallel=$(JOBS) terse" dpkg-buildpackage -us -uc -b
	mv $(DEB_DIR)/src/*.deb $(DEB_DIR)/src/*.buildinfo $(DEB_DIR)/src/*.changes $(DEB_DIR)/
	rm -rf $(DEB_DIR)/src
	@echo "Package:"; ls $(DEB_DIR)/kernflug_*.deb

# Every picture and worksheet of docs/images/ that a script makes: each
# lesson's script through the headless runner in a folder of its own (its
# screens and the slot files it saves), then the evaluation tool's plots and
# worksheets. The test Bilder.Aktuell fails until this is run after a change
# that alters one.
.PHONY: bilder
bilder: build
	LAUF=build/bilder tools/unterricht/bilder.sh build/default docs/images
	@echo "Pictures in docs/images/:"; ls docs/images

# The web edition in build/web/ (index.html and its files, kernflug.html in
# one file), built with Debian's emscripten.
WEB_PORT ?= 8000
.PHONY: web serve-web js-deps
# The npm packages of package-lock.json, with npm ci, into node_modules/:
# ESLint for js.lint, axe-core and puppeteer-core for the web tests. The
# page never loads them.
js-deps: node_modules/.package-lock.json
node_modules/.package-lock.json: package.json package-lock.json | deps
	@# Debian's npm, unless the machine has one already (Node.js from
	@# elsewhere brings its own and conflicts with Debian's package).
	command -v npm >/dev/null || $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm
	npm ci --no-audit --no-fund --ignore-scripts
	touch $@

# Needs no native build: the web build makes its own converters
# (cmake/KfHostTools.cmake).
web: deps-web
	NODE_PATH=/usr/share/nodejs cmake --preset web
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)

serve-web: web
	/usr/bin/python3 backends/web/serve.py build/web $(WEB_PORT)
