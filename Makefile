# The two commands of the README: `make run` and `make test`. Both install what is missing.
# `make install` (PREFIX, DESTDIR) and `make deb` install or package the build.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build test run bench install deb clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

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

clean:
	rm -rf $(BUILD)
