# One command each: `make run` and `make test` set up a fresh Debian machine,
# build, and then start the program or run every test.
SHELL := /bin/bash
PACKAGES := cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev \
            libgtest-dev libgmock-dev googletest libbenchmark-dev \
            console-setup-linux xvfb xdotool x11-apps imagemagick \
            libplplot-dev plplot-driver-cairo
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS := $(shell nproc)

PREFIX ?= /usr/local

.PHONY: deps build run test test-default test-sanitize bench demo install clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	@mkdir -p run && cp -n build/default/data/VGA16.BGI run/ 2>/dev/null || true
	cd run && ../build/default/kernflug

test-default: build
	ctest --preset default -j $(JOBS)

test-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

test: test-default test-sanitize

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	build/bench/bench/kernflug_bench

# A scripted lesson through the headless runner; its pictures go to demo/.
demo: build
	rm -rf build/demo-run && mkdir -p build/demo-run demo
	cp build/default/data/VGA16.BGI build/demo-run/
	cd build/demo-run && ../default/kernflug-headless ../../tools/demo/lesson.txt
	cp build/demo-run/*.png demo/
	@echo "Pictures in demo/:"; ls demo

# Installs under PREFIX (and DESTDIR, for packaging): the two programs, the
# launcher kernflug-start, the driver file, the desktop entry and the icon.
install: build
	DESTDIR="$(DESTDIR)" cmake --install build/default --prefix "$(PREFIX)"

clean:
	rm -rf build
