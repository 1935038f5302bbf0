# Nightward build entry points. `make play` and `make test` are the two commands a new machine needs.

PACKAGES := cmake g++ make pkg-config ca-certificates \
	libsdl2-dev libepoxy-dev libbullet-dev librecast-dev libsqlite3-dev libcurl4-openssl-dev \
	nlohmann-json3-dev libstb-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev \
	libcpp-httplib-dev fonts-wqy-microhei xvfb xauth libgl1-mesa-dri

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: setup deps configure-dev configure-release build-dev build-release play test bench format clean

# Installs the Debian packages that are missing. As root it runs apt-get; otherwise it prints the line to run.
deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = "0" ]; then \
	    echo "Installing:$$missing"; \
	    (apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing) || exit 1; \
	  else \
	    echo "Missing packages. Run:"; \
	    echo "  sudo apt-get install -y --no-install-recommends$$missing"; \
	    exit 1; \
	  fi; \
	fi

setup: deps

configure-dev: deps
	cmake --preset dev

configure-release: deps
	cmake --preset release

build-dev: configure-dev
	cmake --build --preset dev -j $(JOBS)

build-release: configure-release
	cmake --build --preset release -j $(JOBS)

play: build-release
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  ./build/release/nightward $(ARGS); \
	else \
	  echo "No display found: running headless for 10 seconds."; \
	  ./build/release/nightward --headless --seconds 10 $(ARGS); \
	fi

test: build-dev
	ctest --preset dev -j $(JOBS)

bench: build-release
	./build/release/nightward-bench $(BENCH_ARGS)

format:
	@find engine src app tools tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
