# What every script needs: the checkout's root, the packages and the build. Sourced, not run.

set -euo pipefail
export LC_ALL=C.UTF-8

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# A machine that several checkouts share can hold them back with: git config tavrel.jobs 3
jobs=${JOBS:-$(git -C "$root" config tavrel.jobs 2>/dev/null || nproc)}

fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}

# Prints the comment at the top of the running script.
usage() {
    sed -n '2,/^[^#]/s/^# \?//p' "$0" >&2
    exit 2
}

# install_packages [PACKAGE...]: those of scripts/packages.txt unless others are named.
install_packages() {
    command -v dpkg-query >/dev/null || fail "this is not a Debian system; see scripts/packages.txt for what is needed"
    local installed package missing=() as_root=()
    installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n')
    for package in ${@:-$(grep -v '^#' "$root/scripts/packages.txt")}; do
        [[ $'\n'$installed$'\n' == *$'\n'"installed $package"$'\n'* ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    if ((EUID != 0)); then
        command -v sudo >/dev/null || fail "ask an administrator to run: apt-get install ${missing[*]}"
        as_root=(sudo)
    fi
    echo "Installing ${missing[*]}"
    local apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=600)
    "${apt[@]}" update || echo "The package lists could not be refreshed; trying with the old ones." >&2
    "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >/dev/null ||
        fail "could not install: ${missing[*]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    if [[ ! -f $root/build/$preset/build.ninja ]]; then
        local log
        log=$(cmake -S "$root" --preset "$preset" 2>&1) || fail "$log"
    fi
    ninja -C "$root/build/$preset" -j "$jobs" -k 0 --quiet "$@" 2>&1 |
        sed -u '/^-- /d; /^env CCACHE_/d; s/^\(: && [^ ]*\) .*/\1 .../'
}

# move_clock DAY: from here on, this script and all that it starts see the wall clock moved to DAY, anything that
# `date -d` reads ("2027-02-29", "2027-03-28 01:45"); a date alone keeps the wall clock's time of day, and TZ says in
# which zone DAY is read. The clock moves by one offset, the same for every process, so that the tests and their
# database server keep agreeing on today; it goes on running from there. Only the wall clock moves: the steady clocks
# that timeouts are measured on, and every sleep and wait, stay the machine's own.
move_clock() {
    local day=$1 target library
    [[ $day == *[0-9]:[0-9]* ]] || day="$day $(date +%T)"
    target=$(date -d "$day" +%s) || fail "not a day: $1"
    library=$(ls /usr/lib/*/datefudge/datefudge.so 2>/dev/null | head -n 1)
    [[ $library ]] || fail "datefudge is installed, but its library is not where it was expected"
    export DATEFUDGE=$(($(on_machine_clock date +%s) - target)) LD_PRELOAD=$library${machine_preload:+:$machine_preload}
    unset DATEFUDGE_DOSTATIC
    echo "The clock reads $(date '+%F %T %Z')."
}

# on_machine_clock COMMAND...: runs it with the machine's own clock, as whatever weighs the age of a file must be, since
# the file system dates files by that clock whatever the moved one says.
machine_preload=${LD_PRELOAD-}
on_machine_clock() {
    LD_PRELOAD=$machine_preload "$@"
}

# keep_to_one_day: a run that begins in the last hour of a day would go on into the next, for which its demo clinic was
# not made, and the tests after midnight would look for today's bookings among yesterday's. Such a run has its clock,
# moved or not, put an hour back.
keep_to_one_day() {
    (($(date +%-H) == 23)) || return 0
    echo "The run would go on past midnight into a day whose demo clinic it did not make."
    move_clock "$(date -d '1 hour ago' '+%F %T')"
}
