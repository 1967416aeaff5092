#!/usr/bin/env bash
# Fails when a posted command's number is written anywhere but in the command table
# (src/base/command_codes.h): as the code of PostCommand, HandleCommand or a cast to CommandCode,
# in a "MSG:" page link built by the program, in a second constant, or in a comment that names a
# command by its number. Run by ctest as source_check.command_literals.
#
#   scripts/check_command_literals.sh [ROOT]
set -euo pipefail

root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
table=src/base/command_codes.h
cd "$root"

codes=$(grep -oP '^\s+[A-Z]\w* = \K[0-9]+(?=,)' "$table" | sort -un | paste -sd'|')
if [ -z "$codes" ]; then
    echo "no command codes found in $table" >&2
    exit 2
fi

mapfile -t files < <(find src bench fuzz tools -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) \
    ! -path "$table" | sort)
# Tests may write page links as the user's pages do ("MSG:20,23"): they are outside input there.
mapfile -t product < <(printf '%s\n' "${files[@]}" |
    grep -vE '(_test\.cpp|_test_support\.h|test_support\.h|^src/testing/)$|^src/testing/')

code="\\b(${codes})\\b"
failed=0
report() {
    local what=$1
    shift
    local hits
    if hits=$(grep -nP "$@" /dev/null); then
        echo "$what:"
        echo "$hits"
        failed=1
    fi
}

report "a command number as the code of a call" \
    "\\b(PostCommand|HandleCommand|Post)\\(\\s*${code}" "${files[@]}"
report "a command number cast to CommandCode" \
    "(static_cast<(kelwise::)?CommandCode>\\(\\s*${code}\\s*\\)|CommandCode\\s*\\{\\s*${code}\\s*\\})" \
    "${files[@]}"
report "a second constant for a command" \
    "constexpr\\s+int\\s+k\\w*(Cmd|Command)\\w*\\s*=" "${files[@]}"
report "a command named by its number in a comment" \
    "//.*\\b[Cc]ommands?\\s+${code}" "${files[@]}"
report "a page link with a command number (use CommandLink)" \
    "MSG:${code}" "${product[@]}"

if [ "$failed" -ne 0 ]; then
    echo "Name commands by their CommandCode from $table." >&2
    exit 1
fi
echo "no command numbers outside $table (codes ${codes//|/ })"
