#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it (.clang-format at
# the root). Run by ctest as source_check.format; `clang-format -i FILE` mends a file.
#
#   scripts/check_format.sh [ROOT]
set -euo pipefail

root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
    echo "$format is not installed (bash scripts/setup.sh deps installs it)" >&2
    exit 1
fi
mapfile -t files < <(find src bench fuzz tools -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) | sort)
"$format" --dry-run --Werror "${files[@]}"
echo "${#files[@]} files formatted as .clang-format says ($("$format" --version))"
