# Sourced by scripts/setup.sh and the web album's browser test (tests/album_web/browser.sh):
# where the npm packages that test drives are, and installing them.
#
# tests/album_web/package.json and package-lock.json pin puppeteer-core, axe-core and vnu-jar
# with their integrity hashes. `npm ci` installs exactly those into a folder of the user's cache
# named after the lock's hash: a changed lock installs afresh, an unchanged one is never
# fetched again (so the tests run offline once it is in place), and a fresh build tree needs
# nothing. Install scripts are not run: vnu-jar's would download a Java runtime, and Debian's
# default-jre-headless is used instead.
webToolsRepo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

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
    if (cd "$staging" && npm ci --ignore-scripts --prefer-offline --no-audit --no-fund --loglevel=error); then
        touch "$staging/.installed"
        rm -rf "$dir"
        mv "$staging" "$dir"
    else
        rm -rf "$staging"
        return 1
    fi
}
