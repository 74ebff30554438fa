# Sourced by the end-to-end runs (run.sh, wayland.sh): counts results and
# prints one line for each.
#   result PASS|FAIL TEXT       counts it in passed or failed and prints it
#   reportChecks LINES [WHO]    PASS/FAIL lines of a checker (WHO, check_shot by
#                               default) as results; anything else it printed is a
#                               failure too
passed=0
failed=0

result() {
    if [[ $1 == PASS ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
    echo "$1 $2"
}

reportChecks() {
    local line who=${2:-check_shot}
    while IFS= read -r line; do
        case $line in
        PASS\ *) result PASS "${line#PASS }" ;;
        FAIL\ *) result FAIL "${line#FAIL }" ;;
        *) result FAIL "$who: $line" ;;
        esac
    done <<<"$1"
}
