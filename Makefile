# The two commands of the README: `make run` and `make test`. Both install what is missing.
# `make install` (PREFIX, DESTDIR) and `make deb` install or package the build.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build test test-sanitize fuzz run bench install deb clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The tests again with AddressSanitizer and UndefinedBehaviorSanitizer, in a tree of their own.
SANITIZE_BUILD ?= build-sanitize
# The browser suite drives Chromium and the installed-copy test packages the tree: neither runs
# code the sanitizers would reach.
SANITIZE_EXCLUDE ?= ^browser_|^installed_program$
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPICTAVO_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS) -E '$(SANITIZE_EXCLUDE)'

# Each fuzz target for FUZZ_SECONDS (60) with libFuzzer; what it finds is kept (scripts/fuzz).
FUZZ_SECONDS ?= 60
fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) scripts/fuzz build-fuzz

run: build
	@scripts/run $(BUILD)

install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

deb: build
	cd $(BUILD) && cpack -G DEB

bench: build
	bench/worker.sh $(BUILD)
	bench/quality.sh $(BUILD)
	bench/album.sh $(BUILD)
	bench/metafile.sh $(BUILD)
	bench/album-web.sh $(BUILD)

clean:
	rm -rf $(BUILD)
