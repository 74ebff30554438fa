# Sourced by scripts/setup.sh and the web album's browser test (tests/album_web/browser.sh):
# where the npm packages that test drives are, and installing them.
#
# tests/album_web/package.json and package-lock.json pin puppeteer-core, axe-core and vnu-jar
# with their integrity hashes. `npm ci` installs exactly those into a folder of the user's cache
# named after the lock's hash: a changed lock installs afresh, an unchanged one is never
# fetched again (so the tests run offline once it is in place), and a fresh build tree needs
# nothing. Install scripts are not run: vnu-jar's would download a Java runtime, and Debian's
# default-jre-headless is used instead.
#
# npm itself, where the machine has none (Debian's nodejs comes without it): Debian's npm
# package would bring some 330 packages of Node.js modules along, a third of what the test
# set-up installs. This npm release, from the same registry as the tools, is one file
# instead: it is unpacked only once its hash is the one pinned here, and kept in the cache.
webToolsRepo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
npmRelease=9.9.4
npmIntegrity=sha512-NzcQiLpqDuLhavdyJ2J3tGJ/ni/ebcqHVFZkv1C4/6lblraUPbPgCJ4Vhb4oa3FFhRa2Yj9gA58jGH/ztKueNQ==

# npm ARGUMENTS...: the machine's npm, or the pinned release, fetched the first time.
runNpm() {
    if command -v npm >/dev/null; then
        npm "$@"
        return
    fi
    local dir staging
    dir="${XDG_CACHE_HOME:-$HOME/.cache}/zorvel/npm-$npmRelease"
    if [[ ! -f $dir/bin/npm-cli.js ]]; then
        staging=$dir.partial
        rm -rf "$staging"
        mkdir -p "$staging" || return 1
        if ! node --no-warnings "$webToolsRepo/tests/album_web/fetch-pinned.js" \
            "https://registry.npmjs.org/npm/-/npm-$npmRelease.tgz" "$npmIntegrity" "$staging.tgz" \
            || ! tar -xzf "$staging.tgz" -C "$staging" --strip-components=1 --no-same-owner; then
            rm -rf "$staging" "$staging.tgz"
            return 1
        fi
        rm -f "$staging.tgz"
        rm -rf "$dir"
        mv "$staging" "$dir"
    fi
    npm_config_update_notifier=false node "$dir/bin/npm-cli.js" "$@"
}

webToolsDir() {
    local hash
    hash=$(sha256sum "$webToolsRepo/tests/album_web/package-lock.json" | cut -c1-16)
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/zorvel/web-test-tools-$hash"
}

# Installs them unless they are in place; returns non-zero when npm could not.
installWebTools() {
    local dir staging
    dir=$(webToolsDir)
    [[ -f $dir/.installed ]] && return 0
    staging=$dir.partial
    rm -rf "$staging"
    mkdir -p "$staging" || return 1
    cp "$webToolsRepo/tests/album_web/package.json" "$webToolsRepo/tests/album_web/package-lock.json" \
        "$staging/" || return 1
    if (cd "$staging" && runNpm ci --ignore-scripts --prefer-offline --no-audit --no-fund --loglevel=error); then
        touch "$staging/.installed"
        rm -rf "$dir"
        mv "$staging" "$dir"
    else
        rm -rf "$staging"
        return 1
    fi
}
