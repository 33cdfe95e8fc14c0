#!/usr/bin/env bash
# Whole-process benchmark of kestrun-lha beside lhasa (decoding) and gzip.
#
#   bench/whole_process.sh [KESTRUN_LHA] [WORK_DIR]
#
# Builds its corpora from files on this machine, under WORK_DIR (a fresh
# temporary directory by default, removed afterwards):
#   real   /usr/share/doc, /usr/include and shared libraries (REAL_MIB, 350)
#   small  20,000 files of 1-10 KB cut from the real corpus (SMALL_FILES)
#   tar    one large tar made of the real corpus repeated (TAR_MIB, 500)
#   ox.tar the first OX_MIB (100) of the real corpus, for maximum compression
# and, when KESTRUN_BENCH_CORPUS / KESTRUN_BENCH_BINARIES name the shared text and binary
# corpora, those too, with the reference sizes their README.md give.
#
# Every command runs with -j1 and with all cores (JOBS, default nproc) when
# the archiver takes -j. Figures: wall seconds, CPU seconds (user + system),
# peak resident memory, and for adding commands the archive size.
set -euo pipefail

lha=${1:-build-rel/kestrun-lha}
work=${2:-}
jobs=${JOBS:-$(nproc)}
real_mib=${REAL_MIB:-350}
tar_mib=${TAR_MIB:-500}
small_files=${SMALL_FILES:-20000}

for tool in lhasa gzip tar awk /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "needs $tool (Debian: lhasa gzip tar time python3)" >&2; exit 1; }
done
[ -x "$lha" ] || { echo "no archiver at $lha (build it first: cmake --build build-rel)" >&2; exit 1; }
lha=$(realpath "$lha")

if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
cd "$work"

# ---- corpora ---------------------------------------------------------------

copy_limited() {  # copy_limited SOURCE... : files into real/, up to real_mib
  local budget=$((real_mib * 1024 * 1024 / 3))
  for source in "$@"; do
    find "$source" -type f -readable -printf '%s %p\n' 2>/dev/null | sort -k2 |
      awk -v budget="$budget" '{ total += $1; if (total > budget) exit; print $2 }' |
      tar -cf - --files-from=- 2>/dev/null | tar -xf - -C real 2>/dev/null || true
  done
}

build_real() {
  [ -d real ] && return
  mkdir real
  copy_limited /usr/share/doc
  copy_limited /usr/include
  mkdir -p real/lib
  find /usr/lib/x86_64-linux-gnu /usr/lib -maxdepth 1 -name '*.so*' -type f -size +20k -size -8M 2>/dev/null | sort |
    while read -r so; do
      cp -n "$so" real/lib/ 2>/dev/null || true
      [ "$(du -sm real/lib | cut -f1)" -ge $((real_mib / 3)) ] && break
    done
}

build_small() {
  [ -d small ] && return
  python3 - "$small_files" <<'EOF'
import os, random, sys
count = int(sys.argv[1])
random.seed(15)
sources = []
for root, _, names in os.walk("real"):
    sources += [os.path.join(root, n) for n in sorted(names)]
sources.sort()
made = 0
for source in sources:
    data = open(source, "rb").read()
    at = 0
    while at + 1024 <= len(data) and made < count:
        size = random.randint(1024, 10240)
        folder = "small/d%03d" % (made // 200)
        os.makedirs(folder, exist_ok=True)
        open("%s/f%05d.dat" % (folder, made), "wb").write(data[at:at + size])
        at += size
        made += 1
    if made >= count:
        break
EOF
}

build_tar() {
  [ -f big.tar ] && return
  tar -cf one.tar real
  while [ "$(stat -c %s big.tar 2>/dev/null || echo 0)" -lt $((tar_mib * 1024 * 1024)) ]; do cat one.tar >> big.tar; done
  truncate -s $((tar_mib * 1024 * 1024)) big.tar
  rm one.tar
}

# ---- measuring -------------------------------------------------------------

printf '%-8s %-24s %9s %9s %9s %13s\n' corpus work wall_s cpu_s peak_MB size
row() {  # row CORPUS WORK SIZE_FILE COMMAND... : runs the command once, prints a row
  local corpus=$1 what=$2 out=$3
  shift 3
  local t
  t=$(/usr/bin/time -f 'TIME %e %U %S %M' "$@" 2>&1 >/dev/null | grep '^TIME' | tail -1 || true)
  read -r _ wall user sys peak <<<"$t"
  local size=-
  [ -n "$out" ] && [ -f "$out" ] && size=$(stat -c %s "$out")
  awk -v c="$corpus" -v w="$what" -v wall="$wall" -v cpu="$user + $sys" -v u="$user" -v s="$sys" -v p="$peak" -v z="$size" \
    'BEGIN { printf "%-8s %-24s %9.2f %9.2f %9.1f %13s\n", c, w, wall, u + s, p / 1024, z }'
}

has_jobs() {
  local r=0
  "$lha" a -j1 "$work/probe.lzh" "$lha" >/dev/null 2>&1 || r=1
  rm -f "$work/probe.lzh"
  return $r
}
job_settings=("")
has_jobs && job_settings=("-j1" "-j$jobs")

bench_corpus() {  # bench_corpus NAME INPUT... : add, test, list, extract; lhasa and gzip beside
  local name=$1
  shift
  for j in "${job_settings[@]}"; do
    local tag=${j:-default}
    rm -f "$name.lzh"
    row "$name" "a $tag" "$name.lzh" "$lha" a -r2 -x1 $j "$name.lzh" "$@"
    row "$name" "t $tag" "" "$lha" t $j "$name.lzh"
    rm -rf out && mkdir out
    row "$name" "x $tag" "" bash -c "cd out && '$lha' x $j '../$name.lzh'"
  done
  row "$name" "l" "" "$lha" l "$name.lzh"
  row "$name" "v" "" "$lha" v "$name.lzh"
  row "$name" "lhasa t" "" lhasa t "$name.lzh"
  rm -rf out && mkdir out
  row "$name" "lhasa x" "" bash -c "cd out && lhasa xq '../$name.lzh'"
  row "$name" "lhasa l" "" lhasa l "$name.lzh"
  row "$name" "gzip -6 (tar)" "$name.tgz" bash -c "tar -cf - $* | gzip -6 > '$name.tgz'"
  row "$name" "gzip -9 (tar)" "$name.tgz" bash -c "tar -cf - $* | gzip -9 > '$name.tgz'"
  rm -rf out "$name.lzh" "$name.tgz"
}

reference() {  # reference DIR : the README's figures, when there is one
  [ -f "$1/README.md" ] && grep -E 'bytes|gzip' "$1/README.md" | sed 's/^/  reference: /'
  return 0
}

if [ -n "${KESTRUN_BENCH_CORPUS:-}" ] && [ -d "$KESTRUN_BENCH_CORPUS" ]; then
  rm -rf text && mkdir text && cp "$KESTRUN_BENCH_CORPUS"/* text/ && rm -f text/README.md
  bench_corpus text text
  reference "$KESTRUN_BENCH_CORPUS"
else
  echo "(KESTRUN_BENCH_CORPUS not set or missing: the shared text corpus is skipped)"
fi
if [ -n "${KESTRUN_BENCH_BINARIES:-}" ] && [ -d "$KESTRUN_BENCH_BINARIES" ]; then
  rm -rf binaries && mkdir binaries && cp "$KESTRUN_BENCH_BINARIES"/*.so binaries/
  for m in 5 6 7; do
    rm -f bin.lzh
    row binaries "a -o$m" bin.lzh bash -c "cd binaries && '$lha' a -o$m ../bin.lzh *.so"
  done
  rm -f bin.lzh
  reference "$KESTRUN_BENCH_BINARIES"
else
  echo "(KESTRUN_BENCH_BINARIES not set or missing: the shared binary corpus is skipped)"
fi

# Maximum compression: the shared corpora at each method (LHa's figures
# are the references above, which it must beat by 3 %), and a tar of
# OX_MIB (100) of the real corpus at -j1 and all cores.
maximum_corpus() {  # maximum_corpus NAME DIR
  [ -d "$2" ] || return 0
  for m in 5 6 7; do
    rm -f max.lzh
    row "$1" "a -o$m -ox -j1" max.lzh bash -c "cd '$2' && '$lha' a -o$m -ox -j1 '$work/max.lzh' *"
  done
  rm -f max.lzh
}
maximum_corpus text text
maximum_corpus binaries binaries

build_real
echo "real corpus: $(du -sm real | cut -f1) MB, $(find real -type f | wc -l) files"
bench_corpus real real
build_small
echo "small files: $(find small -type f | wc -l) files, $(du -sm small | cut -f1) MB"
bench_corpus small small
tar -cf - real 2>/dev/null | head -c $((${OX_MIB:-100} * 1048576)) > ox.tar || true  # tar stops at the cut
for j in "${job_settings[@]}"; do
  rm -f ox.lzh
  row "ox.tar" "a -o7 -ox ${j:-default}" ox.lzh "$lha" a -o7 -ox $j ox.lzh ox.tar
done
rm -f ox.tar ox.lzh

build_tar
echo "large tar: $(($(stat -c %s big.tar) / 1048576)) MiB"
bench_corpus tar big.tar
