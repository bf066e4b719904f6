# Sourced by scripts/run and scripts/estate: the private runtime folder of a
# session without one (a container, a plain ssh or su shell). Qt wants one,
# the suite's lock lives there, and a batch run holding that lock clears
# what a stopped run left in the temporary folder, so the temporary folder
# of the run is a private one inside it too.
#
# The folder is "qv-mirvel-run.*" in the temporary folder, and the run and
# every program it starts hold a lock on its file "lock" while they live.
# A killed run (SIGKILL cannot be trapped) leaves its folder behind: the next
# run removes every such folder of this user whose lock nobody holds.

runtime_leftovers_removed() {
    for old in "${TMPDIR:-/tmp}"/qv-mirvel-run.*; do
        [ -d "$old" ] && [ ! -L "$old" ] && [ -O "$old" ] || continue
        # A folder without its lock is one being made (or one whose run died
        # before it had one): nothing proves it dead.
        [ -f "$old/lock" ] && [ ! -L "$old/lock" ] && [ -O "$old/lock" ] || continue
        if flock -n "$old/lock" true 2> /dev/null; then
            rm -rf -- "$old" 2> /dev/null || true
        fi
    done
}

# Sets and exports XDG_RUNTIME_DIR and TMPDIR; the folder is removed when the
# shell exits. Takes file descriptor 7 for the lock.
private_runtime_folder() {
    runtime_leftovers_removed
    XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/qv-mirvel-run.XXXXXXXXXX")
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
    # Locked before it takes its name, so that no other run sees the lock free.
    exec 7> "$XDG_RUNTIME_DIR/lock.new"
    flock 7
    mv "$XDG_RUNTIME_DIR/lock.new" "$XDG_RUNTIME_DIR/lock"
    export TMPDIR="$XDG_RUNTIME_DIR/tmp"
    mkdir -p "$TMPDIR"
}
