# make run: install what is missing, build Quib alone, start it.  make test: install what the tests
# need, build everything, run the whole suite.  make install and make package install nothing: they
# build with what is there, as a packager's build must.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Warnings are errors in the test builds alone (make test and its kin, and so CI): a newer
# compiler's new warning must not stop a user's or a packager's build.
WERROR ?= OFF
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIB_WERROR=$(WERROR)
# The build tool's own makes need not say which directory they enter and leave.
MAKEFLAGS += --no-print-directory
# One step at a time, even under make -j: two steps would otherwise build one tree at once (each
# build is parallel within itself, by JOBS).
.NOTPARALLEL:

.PHONY: run quib test test-suite build deps test-deps web-deps web page run-web artwork-sheet bench test-clang test-sanitize install package fuzz soak soak-window clean

run: deps quib
	./$(BUILD)/quib

# The programs (quib and quib-replay) and the resources built into them; no tests, no benchmarks.
# The build's own lines go to a log, shown when it fails.
quib:
	@echo "Building quib and quib-replay (the first time takes a while; the log is $(BUILD)/quib-build.log)"
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) --target quib quib-replay -j $(JOBS) >$(BUILD)/quib-build.log 2>&1 || \
	  { cat $(BUILD)/quib-build.log; exit 1; }

# WEB=1: make test builds the page too and tests it in Chromium (once is enough: the clang and
# sanitizer runs below leave it out).
WEB ?= 1
test:
	$(MAKE) test-suite WERROR=ON
test-suite: test-deps build $(if $(filter 1,$(WEB)),web $(BUILD)/npm/node_modules/playwright-core)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

deps:
	./scripts/install-deps.sh run

test-deps:
	./scripts/install-deps.sh test

web-deps:
	./scripts/install-deps.sh web

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DQUIB_WEB_TESTS=$(if $(filter 1,$(WEB)),ON,OFF) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# make web: the page in $(BUILD)/web (index.html, quib.js, quib.wasm, LICENSE-glyphs.txt), static,
# for any web server; emscripten compiles the program, with the resources the desktop build drew,
# and the engine's tests for the page's machine. make run-web builds the page alone and serves it
# on 127.0.0.1, printing its address.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs
WEB_PORT ?= 8080
WEB_TARGETS ?=
web: web-deps quib
	@$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(BUILD)/wasm -DCMAKE_BUILD_TYPE=Release -DQUIB_WERROR=$(WERROR) \
	  -DQUIB_HOST_BUILD=$(CURDIR)/$(BUILD) -DQUIB_WEB_OUTPUT=$(CURDIR)/$(BUILD)/web >$(BUILD)/web-build.log 2>&1 || \
	  { cat $(BUILD)/web-build.log; exit 1; }
	@$(EMSCRIPTEN_ENV) cmake --build $(BUILD)/wasm -j $(JOBS) $(if $(WEB_TARGETS),--target $(WEB_TARGETS)) \
	  >>$(BUILD)/web-build.log 2>&1 || { cat $(BUILD)/web-build.log; exit 1; }
	@echo "$(BUILD)/web/index.html"

run-web:
	@$(MAKE) web WEB_TARGETS="quib-web web-page"
	@node tools/web/serve.js $(BUILD)/web $(WEB_PORT)

# The browser test's client, at the versions its lock file pins.
$(BUILD)/npm/node_modules/playwright-core: tests/web/package.json tests/web/package-lock.json
	mkdir -p $(BUILD)/npm
	cp tests/web/package.json tests/web/package-lock.json $(BUILD)/npm/
	cd $(BUILD)/npm && npm ci --no-audit --no-fund --loglevel=error
	touch $@

artwork-sheet: deps build
	cmake --build $(BUILD) --target artwork-sheet
	@echo "$(BUILD)/artwork-sheet.png"

bench: test-deps
	$(MAKE) build WERROR=ON
	./bench/run.sh $(BUILD)

# The same suite built by clang, and under AddressSanitizer and UndefinedBehaviorSanitizer, whose leak
# check passes over what fontconfig and D-Bus keep for the life of the process (the build's glyph
# tool runs sanitized too).
LSAN_ENV = LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
test-clang: test-deps
	$(MAKE) test-suite WEB=0 BUILD=build-clang CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIB_WERROR=ON -DCMAKE_CXX_COMPILER=clang++"

test-sanitize: test-deps
	$(LSAN_ENV) $(MAKE) test-suite WEB=0 BUILD=build-sanitize CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DQUIB_WERROR=ON -DQUIB_SANITIZE=ON"

# Stages or installs the programs, desktop entry, icons, metadata and manual pages:
# make install DESTDIR=/tmp/stage PREFIX=/usr needs no privileges. It builds what it installs and
# nothing more, with the packages that are there (scripts/install-deps.sh run lists them).
PREFIX ?= /usr/local
INSTALLED_TARGETS = quib quib-replay manual-pages changelog
install:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) --target $(INSTALLED_TARGETS) -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package in $(BUILD), checked by lintian; like make install, it installs nothing.
package:
	@command -v cpack >/dev/null && command -v lintian >/dev/null || \
	  { echo "make package needs cpack and lintian (the Debian packages cmake and lintian)"; exit 1; }
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) --target $(INSTALLED_TARGETS) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB
	lintian --fail-on error $(BUILD)/quib_*.deb

# Random play under AddressSanitizer and UndefinedBehaviorSanitizer: SOAK_SEEDS sessions of
# SOAK_MINUTES virtual minutes, then SOAK_CLOSINGS sessions closed at random moments.
SOAK_SEEDS ?= 100
SOAK_MINUTES ?= 60
SOAK_CLOSINGS ?= 1000
soak: test-deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUIB_WERROR=ON -DQUIB_SANITIZE=ON >/dev/null
	cmake --build build-sanitize --target quib-random-player quib-replay -j $(JOBS)
	$(LSAN_ENV) ./build-sanitize/quib-random-player --seeds $(SOAK_SEEDS) --minutes $(SOAK_MINUTES) --every-screen \
	  --out build-sanitize/soak
	$(LSAN_ENV) ./build-sanitize/quib-random-player --closing $(SOAK_CLOSINGS) --replay build-sanitize/quib-replay \
	  --out build-sanitize/soak-closing

# The real window under Xvfb, clicked at random for SOAK_WINDOW_SECONDS (make test does a minute).
SOAK_WINDOW_SECONDS ?= 600
soak-window: test-deps
	$(MAKE) build WERROR=ON
	QUIB_SOAK_SECONDS=$(SOAK_WINDOW_SECONDS) ./$(BUILD)/tests/window/window_test --gtest_filter='*Soak*'

# Fuzzes the replay script reader for FUZZ_SECONDS, from the seeds here and every script the
# tests have run (make test keeps them in $(BUILD)/test-output/scripts).
FUZZ_SECONDS ?= 300
fuzz: test-deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQUIB_FUZZ=ON >/dev/null
	$(LSAN_ENV) cmake --build build-fuzz --target script_fuzzer -j $(JOBS)
	rm -rf build-fuzz/seeds && mkdir -p build-fuzz/seeds build-fuzz/corpus
	cp tests/fuzz/seeds/* build-fuzz/seeds/
	if [ -d $(BUILD)/test-output/scripts ]; then cp $(BUILD)/test-output/scripts/* build-fuzz/seeds/; fi
	./build-fuzz/tests/fuzz/script_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 \
	  -print_final_stats=1 build-fuzz/corpus build-fuzz/seeds

clean:
	rm -rf build build-clang build-sanitize build-fuzz
