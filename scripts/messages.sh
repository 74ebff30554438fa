# Sourced by the scripts a teacher runs (run.sh, import.sh, pdf.sh, web.sh, setup.sh,
# album-option.sh): every line they print themselves, in the language the tools
# speak. Bulgarian when the locale asks for it as Qt reads it (any language in
# LANGUAGE, else LC_ALL, else LC_MESSAGES, else LANG), English otherwise; the
# locale itself need not be installed.
#   message KEY [ARGUMENT...]   prints the line KEY names, ARGUMENTs in its place

teacherSpeaksBulgarian() {
    local language
    if [[ -n ${LANGUAGE:-} ]]; then
        local -a languages
        IFS=: read -r -a languages <<<"$LANGUAGE"
        for language in "${languages[@]}"; do
            [[ $language == bg* ]] && return 0
        done
    fi
    language=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
    [[ $language == bg* ]]
}

message() {
    local key=$1 english bulgarian
    shift
    case $key in
    no-display)
        english='No display to open the album on; to run it anyway without one: xvfb-run -a %s (xvfb-run comes with the xvfb and xauth packages)'
        bulgarian='Няма екран, на който да се отвори албумът; за да го пуснете и без екран: xvfb-run -a %s (xvfb-run идва с пакетите xvfb и xauth)'
        ;;
    installing)
        english='Installing: %s'
        bulgarian='Инсталиране: %s'
        ;;
    installing-alongside)
        english="Installing while the build runs: %s (apt's output: %s)"
        bulgarian='Инсталиране, докато тече компилирането: %s (изходът на apt: %s)'
        ;;
    waiting-for-apt)
        english='Waiting for apt to finish installing (%s)'
        bulgarian='Изчакване apt да завърши инсталирането (%s)'
        ;;
    setup-usage)
        english='usage: %s [--tests | --bench | --import | --pdf | --web]'
        bulgarian='употреба: %s [--tests | --bench | --import | --pdf | --web]'
        ;;
    import-usage)
        english='usage: %s SOURCE ALBUM [--web-address ADDRESS]'
        bulgarian='употреба: %s ПАПКА_С_ДАННИ ПАПКА_ЗА_АЛБУМА [--web-address АДРЕС]'
        ;;
    pdf-usage)
        english='usage: %s [--paper a4|letter] ALBUM OUT.pdf'
        bulgarian='употреба: %s [--paper a4|letter] ПАПКА_НА_АЛБУМА ФАЙЛ.pdf'
        ;;
    web-usage)
        english='usage: %s [--zip] ALBUM OUT_DIR'
        bulgarian='употреба: %s [--zip] ПАПКА_НА_АЛБУМА ПАПКА_ЗА_СТРАНИЦИТЕ'
        ;;
    web-tools-missing)
        english="npm could not install the web album's test tools (tests/album_web/package-lock.json); the browser test will be skipped"
        bulgarian='npm не успя да инсталира инструментите за проверка на уеб албума (tests/album_web/package-lock.json); проверката в браузър ще бъде пропусната'
        ;;
    no-album-json)
        english="ZORVEL_ALBUM is '%s', which has no album.json: name the album folder that album_import made, or one laid out like album/"
        bulgarian='ZORVEL_ALBUM е „%s“, но в нея няма album.json: посочете папката на албума, която album_import е направил, или папка, подредена като album/'
        ;;
    *)
        echo "message: no line named '$key'" >&2
        return 1
        ;;
    esac
    if teacherSpeaksBulgarian; then
        # shellcheck disable=SC2059 # the formats are the table's own
        printf "$bulgarian\n" "$@"
    else
        # shellcheck disable=SC2059
        printf "$english\n" "$@"
    fi
}
