#!/usr/bin/env bash
# C++ formatting: each tree with its own .clang-format must follow it exactly (clang-format 14).
#   05-format.sh COUNTS_FILE    writes "PASSED FAILED" into COUNTS_FILE, one test per tree
# A tree without a .clang-format is skipped with a log line; generated files and build
# output are not checked.
source "$(dirname "$0")/../lib/common.sh"
counts="$1"
echo "0 1" >"$counts"
command -v clang-format >/dev/null || ensure_apt
command -v clang-format >/dev/null || die "clang-format is not installed"

# The C++ sources of a tree, without build folders, installed packages and generated code.
sources_of() {
  find "$1" \( -name 'build' -o -name 'build-*' -o -name 'node_modules' -o -name 'generated' -o -name '.git' \) -prune \
    -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print | sort
}

passed=0 failed=0
for tree in host sandbox; do
  dir="$ROOT/$tree"
  if [ ! -f "$dir/.clang-format" ]; then
    log "format: $tree has no .clang-format yet; skipped"
    continue
  fi
  mapfile -t files < <(sources_of "$dir")
  if [ ${#files[@]} -eq 0 ]; then
    log "format: $tree has a .clang-format but no C++ sources"
    failed=$((failed + 1))
    continue
  fi
  # --style=file takes the .clang-format nearest to each file, which is the tree's own.
  if out="$(clang-format --style=file --dry-run --Werror "${files[@]}" 2>&1)"; then
    log "format: $tree: ${#files[@]} files follow $tree/.clang-format"
    passed=$((passed + 1))
  else
    drifted="$(printf '%s\n' "$out" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)"
    log "format: $tree: these files differ from $tree/.clang-format (fix with clang-format -i):"
    if [ -n "$drifted" ]; then
      printf '%s\n' "$drifted" | sed "s|^$ROOT/|  |" >&2
    else
      printf '%s\n' "$out" >&2
    fi
    failed=$((failed + 1))
  fi
done
echo "$passed $failed" >"$counts"
[ "$failed" -eq 0 ]
