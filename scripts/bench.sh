#!/usr/bin/env bash
# Builds (Release) and runs the benchmarks that have a peer library beside them, and
# prints the machine and the rows of README.md's benchmark table: collision and physics
# beside Box2D 2.4, drawing through the scene graph beside SFML 2.5 (Xvfb and Mesa's
# llvmpipe), the network sessions beside ENet 1.3 on 127.0.0.1.
#
# Each benchmark program runs pinned to one core, every case five times, the runs of
# all its cases interleaved at random so that the two sides of a row alternate; the
# table gives the medians. The machine may be busy with other work, so compare the two sides
# of one row (taken in the same run) rather than figures from different runs.
#
# QUIVALA_BUILD_DIR: the build tree (default build/bench).
# QUIVALA_BENCH_CPU: the core to run on (default the last one).
# QUIVALA_BUILD_JOBS: compile jobs at once (default one per core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"

build="${QUIVALA_BUILD_DIR:-$root/build/bench}"
cpu="${QUIVALA_BENCH_CPU:-$(($(nproc) - 1))}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUIVALA_BUILD_TESTS=OFF -DQUIVALA_BUILD_BENCHMARKS=ON -DQUIVALA_BUILD_GAME=OFF > /dev/null
cmake --build "$build" --parallel "${QUIVALA_BUILD_JOBS:-$(nproc)}" \
  --target collision_bench physics_bench scene_bench scene_bench_sfml network_bench network_game_bench

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=0

# run NAME PROGRAM [xvfb]: five repetitions of every case on the chosen core, the
# aggregates written to NAME.json (the programs' own output is not needed).
run() {
  local name="$1" program="$2" display=()
  [ "${3:-}" != xvfb ] || display=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
  echo "running $(basename "$program") on core $cpu" >&2
  "${display[@]}" taskset -c "$cpu" "$program" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/$name.json" --benchmark_out_format=json > "$results/$name.log" 2>&1 ||
    { cat "$results/$name.log" >&2; exit 1; }
}
run collision "$build/bench/collision/collision_bench"
run physics "$build/bench/physics/physics_bench"
run scene "$build/bench/scene/scene_bench" xvfb
run scene_sfml "$build/bench/scene/scene_bench_sfml" xvfb
run network "$build/bench/network/network_bench"
run network_game "$build/bench/network_game/network_game_bench"

compiler="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")"
. /etc/os-release
echo
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), main at $(git -C "$root" rev-parse --short HEAD)"
echo "CPU: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores; each program pinned to one"
echo "OS: $PRETTY_NAME, Linux $(uname -r); compiler: $("$compiler" --version | head -1)"
echo "Peers: Box2D $(dpkg-query -W -f='${Version}' libbox2d-dev), SFML $(dpkg-query -W -f='${Version}' libsfml-dev)," \
  "ENet $(dpkg-query -W -f='${Version}' libenet-dev), Mesa $(dpkg-query -W -f='${Version}' libgl1-mesa-dri)"
echo
python3 - "$results" <<'EOF'
import json
import os
import re
import sys

results = sys.argv[1]
SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def canonical(name):
    """A case's name without the run options that Google Benchmark appends to it."""
    return re.sub(r"/(repeats|min_time|iterations|threads):[^/]*|/(real|manual)_time", "", name)


def medians(name):
    """The median of each case, by its name without the repetition suffix."""
    with open(os.path.join(results, name + ".json")) as source:
        runs = json.load(source)["benchmarks"]
    return {canonical(run["run_name"]): run for run in runs if run.get("aggregate_name") == "median"}


def cpu_microseconds(run):
    return run["cpu_time"] * SECONDS[run["time_unit"]] * 1e6


def wall_microseconds(run):
    return run["real_time"] * SECONDS[run["time_unit"]] * 1e6


def cpu_per_message(run):
    return run["cpu_us_per_msg"]


def cpu_per_tick(run):
    return run["cpu_us_per_tick"]


def p50(run):
    return run["p50_us"]


collision, physics, network = medians("collision"), medians("physics"), medians("network")
network_game = medians("network_game")
scene, scene_sfml = medians("scene"), medians("scene_sfml")

# (what, case, this engine's run, the peer's run, figure in microseconds). Collision and
# physics count CPU time: they run on one thread, and time the core spent on other work
# is left out. Drawing counts wall time: it waits for the rasteriser. Network counts the
# CPU time of every thread of the process (both ends and their threads), the round trip
# its median wall time.
rows = []
for scene_name, label, counts in (("GameLike", "game-like: player, {} bullets, 2 bars", (150, 300, 500)),
                                  ("AllPairs", "{} circles, all pairs", (250, 1000, 3000)),
                                  ("StaticHeavy", "200 bullets, {} static shapes", (50, 500, 2000))):
    for count in counts:
        rows.append(("Collision frame vs Box2D", label.format(count), collision.get("Quivala%s/%d" % (scene_name, count)),
                     collision.get("Box2D%s/%d" % (scene_name, count)), cpu_microseconds))
for count in (100, 1000, 10000):
    rows.append(("Physics step vs Box2D", "%d free bodies" % count, physics.get("FreeBodies/Quivala/%d" % count),
                 physics.get("FreeBodies/Box2D/%d" % count), cpu_microseconds))
for links in (10, 50, 200):
    for iterations in (10, 75, 150):
        rows.append(("Physics step vs Box2D", "chain of %d links, %d iterations" % (links, iterations),
                     physics.get("Chain/Quivala/%d/%d" % (links, iterations)),
                     physics.get("Chain/Box2D/%d/%d" % (links, iterations)), cpu_microseconds))
for kind, label, counts in (("Sprites", "{} animated sprites", (100, 500, 2000)),
                            ("Glyphs", "{} text glyphs", (1000, 4000)),
                            ("Particles", "{} particles", (1000, 10000))):
    for count in counts:
        rows.append(("Drawn frame vs SFML", label.format(count), scene.get("Quivala/%s/%d" % (kind, count)),
                     scene_sfml.get("SFML/%s/%d" % (kind, count)), wall_microseconds))
for size in (16, 1024):
    rows.append(("Network message vs ENet", "reliable stream, %d-byte messages" % size,
                 network.get("QuivalaReliable/%d" % size), network.get("EnetReliable/%d" % size),
                 cpu_per_message))
rows.append(("Network message vs ENet", "datagrams, 16-byte messages", network.get("QuivalaUnreliable/16"),
             network.get("EnetUnsequenced/16"), cpu_per_message))
rows.append(("Network message vs ENet", "16-byte round trip (p50)", network.get("QuivalaRoundTrip"),
             network.get("EnetRoundTrip"), p50))
for clients in (1, 4, 8):
    for objects in (10, 100):
        rows.append(("Network game tick vs ENet", "%d clients x %d objects" % (clients, objects),
                     network_game.get("QuivalaTick/%d/%d" % (clients, objects)),
                     network_game.get("EnetTick/%d/%d" % (clients, objects)), cpu_per_tick))


def shown(value):
    if value is None:
        return "-"
    return "%.3g" % value if value < 100 else "%.0f" % value


print("| What | Case | Quivala (µs) | Peer (µs) | Quivala ÷ peer |")
print("|---|---|---:|---:|---:|")
for what, case, ours, peer, figure in rows:
    mine = figure(ours) if ours else None
    theirs = figure(peer) if peer else None
    ratio = "%.2f" % (mine / theirs) if mine and theirs else "-"
    print("| %s | %s | %s | %s | %s |" % (what, case, shown(mine), shown(theirs), ratio))
EOF
