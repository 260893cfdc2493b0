# Private PostgreSQL servers. Each lives in a folder that only its owner can enter and listens only on a socket in it,
# so it needs neither a port nor passwords. Sourced after common.sh.

# The superuser of every private server, who owns the schema.
owner=tavrel_owner

# Clusters that are worth keeping between runs. They are named after what they were made from.
cache=${TMPDIR:-/var/tmp}/tavrel-cache-$EUID

pg_bin() {
    local newest
    newest=$(ls -d /usr/lib/postgresql/*/bin/initdb 2>/dev/null | sort -V | tail -n 1)
    [[ $newest ]] || fail "PostgreSQL is not installed"
    echo "${newest%/*}"
}

# The newest psql, which is all that a machine needs to set up a real server: Debian's of any version, or else the
# one on the PATH.
find_psql() {
    local newest
    newest=$(ls -d /usr/lib/postgresql/*/bin/psql 2>/dev/null | sort -V | tail -n 1)
    [[ $newest ]] || newest=$(command -v psql) || return 1
    echo "$newest"
}

psql_bin() {
    find_psql || fail "the PostgreSQL client is not installed"
}

# PostgreSQL refuses to run as root, so root's servers run as the system's postgres user.
as_server() {
    if ((EUID == 0)); then (cd / && setpriv --reuid=postgres --regid=postgres --clear-groups "$@"); else "$@"; fi
}

private_folder() {
    mkdir -p -m 700 "$1"
    local expected=$EUID found
    ((EUID != 0)) || expected=$(id -u postgres)
    found=$(stat -c %u "$1")
    [[ ! -L $1 && ($found == "$EUID" || $found == "$expected") ]] || fail "$1 belongs to someone else"
    ((EUID != 0)) || chown postgres: "$1"
}

# create_cluster FOLDER
create_cluster() {
    private_folder "$1"
    as_server "$(pg_bin)/initdb" -D "$1/data" -U $owner --no-sync --wal-segsize=1 -E UTF8 --locale=C.UTF-8 \
        --locale-provider=icu --icu-locale=pl-PL -A trust >/dev/null
    # Tests of the logon put their roles into password_required.
    printf '%s\n' 'local all +password_required scram-sha-256' 'local all all trust' >"$1/data/pg_hba.conf"
}

# start_server FOLDER [SETTING=VALUE...]
start_server() {
    local folder=$1 options="-c listen_addresses= -k '$1' -p 5432" setting
    shift
    for setting; do options+=" -c $setting"; done
    as_server "$(pg_bin)/pg_ctl" start -s -w -D "$folder/data" -l "$folder/log" -o "$options" 9>&- ||
        fail "the database server did not start: $(tail -n 5 "$folder/log")"
}

server_runs() {
    as_server "$(pg_bin)/pg_ctl" status -D "$1/data" &>/dev/null
}

# stop_server FOLDER [fast|immediate]
stop_server() {
    ! server_runs "$1" || as_server "$(pg_bin)/pg_ctl" stop -s -w -D "$1/data" -m "${2:-fast}"
}

# conninfo FOLDER DATABASE
conninfo() {
    echo "host='$1' port=5432 user=$owner dbname=$2"
}

# run_sql CONNINFO [psql options...]
run_sql() {
    PGOPTIONS="-c client_min_messages=warning" "$(psql_bin)" -X -q -v ON_ERROR_STOP=1 -d "$@"
}

# load CONNINFO FOLDER... [-- psql options]: the files of these folders of database/, in one transaction.
load() {
    local target=$1 file files=()
    shift
    while (($#)) && [[ $1 != -- ]]; do
        for file in "$root/database/$1"/*.sql; do [[ ! -f $file ]] || files+=(-f "$file"); done
        shift
    done
    ((${#files[@]} == 0)) || run_sql "$target" --single-transaction -o /dev/null "${@:2}" "${files[@]}"
}

# The settings of a server whose data nobody will miss.
disposable=(fsync=off synchronous_commit=off full_page_writes=off wal_level=minimal max_wal_senders=0 autovacuum=off
    max_connections=200 max_locks_per_transaction=512)

# make_scratch [PARENT]: a folder for a throw-away server, which goes when the script ends. In memory if there is room.
make_scratch() {
    local base=${1:-/dev/shm}
    [[ -w $base ]] && (($(df --output=avail -m "$base" | tail -n 1) > 2000)) || base=${TMPDIR:-/tmp}
    scratch=$(mktemp -d "$base/tavrel-XXXXXX")
    private_folder "$scratch"
    trap 'stop_server "$scratch" immediate; rm -rf "$scratch"' EXIT
}

# fingerprint FOLDER...: changes with the files of these folders of database/, with the day the demo is dated from, and
# with the time zone, which the server takes from TZ when its cluster is made.
fingerprint() {
    (cd "$root/database" && { date +%F && echo "${TZ-}" && pg_bin && cat "$root/scripts/lib/postgres.sh" &&
        find "$@" -name '*.sql' -print0 2>/dev/null | sort -z | xargs -0r cat; } | sha256sum | cut -c 1-16) || true
}

# Starts a throw-away server in $scratch with the templates tavrel_new (a new installation) and tavrel_demo.
start_test_server() {
    make_scratch
    private_folder "$cache"
    local kept
    kept=$cache/test-$(fingerprint schema reference demo)
    if [[ -d $kept ]]; then
        touch "$kept"
        cp -a --reflink=auto "$kept" "$scratch/data"
    else
        create_templates
        on_machine_clock find "$cache" -maxdepth 1 -name 'test-*' -mmin +60 -exec rm -rf {} +
        keep_cluster "$kept"
    fi
    start_server "$scratch" "${disposable[@]}"
    export TAVREL_TEST_SERVER=$scratch TAVREL_ROOT=$root
}

# Copies the stopped cluster in $scratch to FOLDER, unless another checkout has just put the same one there. Where the
# file system can, the copy shares the files' blocks until either side writes them.
keep_cluster() {
    cp -a --reflink=auto "$scratch/data" "$1.$$"
    mv -T "$1.$$" "$1" 2>/dev/null || rm -rf "$1.$$"
}

create_templates() {
    create_cluster "$scratch"
    start_server "$scratch" "${disposable[@]}"
    run_sql "$(conninfo "$scratch" postgres)" -c 'CREATE ROLE password_required' -c 'CREATE DATABASE tavrel_new'
    load "$(conninfo "$scratch" tavrel_new)" schema reference
    run_sql "$(conninfo "$scratch" postgres)" -c 'CREATE DATABASE tavrel_demo TEMPLATE tavrel_new'
    load "$(conninfo "$scratch" tavrel_demo)" schema/optional demo
    run_sql "$(conninfo "$scratch" tavrel_demo)" -c ANALYZE
    stop_server "$scratch"
}
