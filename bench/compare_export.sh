#!/bin/bash
# Whole-export benchmark against the tool chain web-viewer users run for the same job:
# Pannellum's generate.py driving hugin's nona, on one synthetic 8192x4096 JPEG.
# Runs, one after the other: the peer set to our cube face and tile size (4096, 256),
# and vantora-export --pannellum of a one-scene tour, cold (no maps cached, no faces
# beside the image) and warm (maps cached, faces present); then the full-size build
# alone. Prints wall time, CPU time, peak memory and the load average of each run, the
# wall and CPU ratios to the peer, and the same as a Markdown table to paste into the
# README. A benchmark, not a test: it checks nothing.
#
#   bench/compare_export.sh [--large] [--peer-defaults] [BUILD_DIR] [WORK_DIR]
#
#   --large           also a cold export of a 16384x8192 panorama, for its peak memory
#                     (its maps alone may take 7 GB of the work folder)
#   --peer-defaults   also the peer with its own defaults, for reference
#
# On a loaded machine the wall times stretch with the load; the CPU ratio is the
# figure that holds.
set -euo pipefail
trap 'echo "compare_export: the command on line $LINENO failed" >&2' ERR

large=0
peer_defaults=0
positional=()
for arg in "$@"; do
    case "$arg" in
        --large) large=1 ;;
        --peer-defaults) peer_defaults=1 ;;
        -*) echo "unknown option $arg" >&2; exit 2 ;;
        *) positional+=("$arg") ;;
    esac
done
build=$(cd "${positional[0]:-build}" && pwd)
work=${positional[1]:-$(mktemp -d "${TMPDIR:-/tmp}/vantora-compare.XXXXXX")}
mkdir -p "$work"
bench="$build/bench/bench_processing"
exporter="$build/bin/vantora-export"
python=/usr/bin/python3
nona=$(command -v nona || true)
generate=""
for candidate in "$build/npm/node_modules/pannellum/utils/multires/generate.py" \
                 "$(dirname "$0")/../node_modules/pannellum/utils/multires/generate.py"; do
    if [ -f "$candidate" ]; then generate=$candidate; break; fi
done

for need in "$bench" "$exporter"; do
    [ -x "$need" ] || { echo "missing $need: build the project first" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "GNU time not found: install Debian's time" >&2; exit 1; }
[ -n "$nona" ] || { echo "nona not found: install Debian's hugin-tools" >&2; exit 1; }
[ -n "$generate" ] || { echo "generate.py not found: the npm pannellum package is fetched by the build" >&2; exit 1; }
"$python" -c "import PIL" 2>/dev/null || { echo "Pillow missing: install Debian's python3-pil" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen
image="$work/pano.jpg"
"$bench" --make-panorama "$image" 8192 4096
"$bench" --make-project "$image" "$work/tour.vtp"

package() { dpkg-query -W -f '${Version}' "$1" 2>/dev/null || echo '?'; }
vantora_version="$(sed -n 's/^project(Vantora VERSION \([^ ]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")"
vantora_commit="$(git -C "$(dirname "$0")" describe --always --dirty 2>/dev/null || echo '?')"
pannellum_version="$(sed -n 's/.*"version": *"\([^"]*\)".*/\1/p' "$(dirname "$generate")/../../package.json" | head -1)"
versions="vantora $vantora_version ($vantora_commit), Qt $(package libqt5core5a), libjpeg-turbo $(package libjpeg62-turbo), libpng $(package libpng16-16), zlib $(package zlib1g); peer: pannellum $pannellum_version generate.py, hugin-tools $(package hugin-tools), Pillow $("$python" -c 'import PIL; print(PIL.__version__)'), Python $("$python" -c 'import platform; print(platform.python_version())')"

echo "compare_export: synthetic 8192x4096 JPEG ($(du -h "$image" | cut -f1)), $(nproc) processors, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "  versions: $versions"

declare -A wall cpu peak load
names=()
# measure NAME COMMAND...: runs the command under GNU time, samples the load average
# every two seconds meanwhile, and keeps the figures.
measure() {
    local name=$1
    shift
    cut -d' ' -f1 /proc/loadavg >"$work/load.txt"
    ( while sleep 2; do cut -d' ' -f1 /proc/loadavg >>"$work/load.txt"; done ) &
    local sampler=$!
    local status=0
    /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$@" >"$work/log-${#names[@]}.txt" 2>&1 || status=$?
    kill "$sampler" 2>/dev/null || true
    wait "$sampler" 2>/dev/null || true
    cut -d' ' -f1 /proc/loadavg >>"$work/load.txt"
    if [ "$status" -ne 0 ]; then
        echo "  $name failed; see $work/log-${#names[@]}.txt" >&2
        exit 1
    fi
    read -r w u s m < <(tail -1 "$work/time.txt")
    wall[$name]=$w
    cpu[$name]=$(printf '%.2f' "$(echo "$u + $s" | bc)")
    peak[$name]=$((m / 1024))
    load[$name]=$(awk '{ sum += $1; if (NR == 1 || $1 < lo) lo = $1; if ($1 > hi) hi = $1 }
                       END { printf "%.1f (%.1f-%.1f)", sum / NR, lo, hi }' "$work/load.txt")
    names+=("$name")
    printf "  %-42s wall %8.2f s   cpu %8.2f s   peak %6d MiB   load %s\n" \
        "$name" "${wall[$name]}" "${cpu[$name]}" "${peak[$name]}" "${load[$name]}"
}

peer="generate.py + nona (cube 4096, tiles 256)"
cold="vantora-export, cold"
warm="vantora-export, warm"
build_only="full-size build, cold"
measure "$peer" "$python" "$generate" -n "$nona" -c 4096 -s 256 -o "$work/peer" "$image"
if [ "$peer_defaults" = 1 ]; then
    measure "generate.py + nona (its defaults)" "$python" "$generate" -n "$nona" -o "$work/peer-defaults" "$image"
fi

export XDG_CACHE_HOME="$work/cache"
rm -rf "$XDG_CACHE_HOME" "$work/pano"
measure "$cold" "$exporter" --pannellum "$work/tour.vtp" "$work/out-cold"
measure "$warm" "$exporter" --pannellum "$work/tour.vtp" "$work/out-warm"

# The full-size build alone: no faces, and the benchmark program keeps a map cache
# of its own, so the maps are built too.
rm -rf "$work/pano"
measure "$build_only" "$bench" --full-build "$image"

large_name="vantora-export, cold, 16384x8192"
if [ "$large" = 1 ]; then
    rm -rf "$work/large"
    mkdir -p "$work/large"
    "$bench" --make-panorama "$work/large/pano.jpg" 16384 8192
    "$bench" --make-project "$work/large/pano.jpg" "$work/large/tour.vtp"
    export XDG_CACHE_HOME="$work/large/cache"
    measure "$large_name" "$exporter" --pannellum "$work/large/tour.vtp" "$work/large/out"
    rm -rf "$work/large/cache"
fi

ratio() { printf '%.3f' "$(echo "scale=4; $1 / $2" | bc)"; }
echo "  ratios to the peer at equal output:"
echo "    cold: $(ratio "${wall[$cold]}" "${wall[$peer]}")x wall, $(ratio "${cpu[$cold]}" "${cpu[$peer]}")x cpu" \
     "[target <= 0.25], peak ${peak[$cold]} MiB [target <= 350]"
echo "    warm: $(ratio "${wall[$warm]}" "${wall[$peer]}")x wall, $(ratio "${cpu[$warm]}" "${cpu[$peer]}")x cpu" \
     "[target <= 0.1], peak ${peak[$warm]} MiB"
if [ "$large" = 1 ]; then
    echo "    16384x8192 cold export: peak ${peak[$large_name]} MiB [target <= 1229 (1.2 GiB)]"
fi
echo "  tiles: peer $(find "$work/peer" -name '*.jpg' | wc -l), ours $(find "$work/out-cold" -name '*.jpg' | wc -l) (with preview strips)"

echo
echo "Markdown for the README:"
echo
echo "| 8192×4096, cube faces 4096, tiles 256 | wall | CPU | peak memory | load average |"
echo "|---|---|---|---|---|"
for name in "${names[@]}"; do
    w="${wall[$name]} s"
    c="${cpu[$name]} s"
    if [ "$name" = "$cold" ] || [ "$name" = "$warm" ]; then
        w="$w ($(ratio "${wall[$name]}" "${wall[$peer]}")×)"
        c="$c ($(ratio "${cpu[$name]}" "${cpu[$peer]}")×)"
    fi
    printf '| %s | %s | %s | %s MiB | %s |\n' "$name" "$w" "$c" "${peak[$name]}" "${load[$name]}"
done
echo
echo "Measured $(date -u '+%Y-%m-%d') on $(nproc) processors: $versions."
echo "  work folder: $work"
