# Sourced by the test scripts that start a display server, a compositor or a bus of their own.
# Where one cannot be started (not installed, or it fails to start), a developer's machine may
# simply lack a package: the test is skipped, saying why (exit 77, a skip for ctest). Under CI
# (CI=true), where scripts/setup.sh --tests has installed everything, that is a fault of the
# machine's set-up and the test fails, so nothing is left unchecked unseen.
#   unavailable WHO REASON...
unavailable() {
    local who=$1
    shift
    if [[ ${CI:-} == true ]]; then
        echo "FAIL $who: $* (CI=true: a machine under CI must have what the tests need)"
        exit 1
    fi
    echo "SKIP $who: $*"
    exit 77
}
