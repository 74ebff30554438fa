// The web album in a real browser: Debian's Chromium, headless, driven over its DevTools
// protocol by puppeteer-core. For each web album given:
//   - every page over HTTP from a sub-folder of a site, at 360x740 and 1280x800: loads with no
//     console error, no failed request and no script; no sideways scroll at 320 and 360 px;
//     every link and every picture (each file of each srcset) resolves, pictures decode at the
//     sizes the page gives them; axe-core finds no serious or critical violation (on every page
//     at 360 px; in dark mode and at 1280 px on one page of each kind);
//   - every text of the album on its page exactly as album.json holds it (so nothing written
//     as markup became markup);
//   - the pages from file://, keyboard focus visible, the skip link first, the print layout.
// Prints a PASS or FAIL line per check; exits 1 when any failed.
//
//   node browse.mjs TOOLS_DIR CHROMIUM SHOTS_DIR NAME=ALBUM_DIR=SITE_DIR...
// TOOLS_DIR holds node_modules (puppeteer-core, axe-core); screenshots of the first site's class
// page and first classmate at phone width are written to SHOTS_DIR.

import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [toolsDir, chromium, shotsDir, ...siteArguments] = process.argv.slice(2);
if (!toolsDir || !chromium || !shotsDir || siteArguments.length === 0) {
    console.error('usage: node browse.mjs TOOLS_DIR CHROMIUM SHOTS_DIR NAME=ALBUM_DIR=SITE_DIR...');
    process.exit(2);
}
const require = createRequire(path.join(path.resolve(toolsDir), 'package.json'));
const puppeteer = require('puppeteer-core');
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const PHONE = { width: 360, height: 740 };
const NARROWEST = 320;
const DESKTOP = { width: 1280, height: 800 };
const SUB_FOLDER = '/school/class-3a/';
const PROBE = '/probe.html';

let failures = 0;
// Results go to a list of lines (each site's own, printed once it is done) or straight out.
function result(ok, text, lines = null) {
    if (!ok) failures += 1;
    const line = `${ok ? 'PASS' : 'FAIL'} ${text}`;
    if (lines) lines.push(line);
    else console.log(line);
}
// One line for a check made many times: PASS once, or FAIL with the first few faults.
function summary(text, faults, lines = null) {
    const shown = faults.slice(0, 8).join('; ');
    result(faults.length === 0, faults.length === 0 ? text : `${text}: ${shown}${faults.length > 8 ? ` (and ${faults.length - 8} more)` : ''}`, lines);
}

const sites = siteArguments.map((argument) => {
    const [name, albumDir, siteDir] = argument.split('=');
    return { name, albumDir, siteDir, album: JSON.parse(readFileSync(path.join(albumDir, 'album.json'), 'utf8')) };
});

// Serves every site's folder under SUB_FOLDER/<name>/, as a school's web site would from a
// folder of its own; anything outside those folders is a 404.
const contentTypes = { '.html': 'text/html; charset=utf-8', '.css': 'text/css; charset=utf-8', '.jpg': 'image/jpeg', '.png': 'image/png' };
const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const pathname = decodeURIComponent(url.pathname);
    // A blank page of the same origin, without the album's content policy, to fetch from.
    if (pathname === PROBE) {
        response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end('<!DOCTYPE html><title>probe</title>');
        return;
    }
    const site = sites.find((s) => pathname.startsWith(`${SUB_FOLDER}${s.name}/`));
    const relative = site ? pathname.slice(`${SUB_FOLDER}${site.name}/`.length) : '';
    const file = site ? path.join(site.siteDir, relative) : '';
    if (!site || relative.includes('..') || relative.startsWith('.') || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
        response.writeHead(404).end();
        return;
    }
    response.writeHead(200, { 'Content-Type': contentTypes[path.extname(file)] ?? 'application/octet-stream' });
    response.end(request.method === 'HEAD' ? undefined : readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const profile = mkdtempSync(path.join(tmpdir(), 'zorvel-web-chromium-'));
const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    protocolTimeout: 60000,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage'],
});

// A tab that records what went wrong while a page loaded.
async function watchedPage() {
    const page = await browser.newPage();
    page.problems = [];
    page.on('console', (message) => {
        if (message.type() === 'error') page.problems.push(`console: ${message.text()}`);
    });
    page.on('pageerror', (error) => page.problems.push(`script error: ${error.message}`));
    page.on('requestfailed', (request) => {
        // Cancelled by the browser itself: its look-ahead parser may start a picture's other
        // srcset file (one it still has from another page) before layout picks the right one.
        // Whether every picture did load is checked on its own.
        if (request.failure()?.errorText !== 'net::ERR_ABORTED') page.problems.push(`failed request: ${request.url()} (${request.failure()?.errorText})`);
    });
    page.on('response', (response) => {
        if (response.status() >= 400) page.problems.push(`HTTP ${response.status()}: ${response.url()}`);
    });
    return page;
}

async function open(page, url) {
    page.problems.length = 0;
    const response = await page.goto(url, { waitUntil: 'load' });
    if (response && !response.ok() && !url.startsWith('file:')) page.problems.push(`HTTP ${response.status()}: ${url}`);
}

// Lazy pictures are fetched once they come near: each is scrolled to, then waited for (a few
// seconds at most: one that never comes is reported as not loaded).
async function loadEveryPicture(page) {
    await page.evaluate(async () => {
        for (const img of document.images) {
            if (img.complete) continue;
            img.scrollIntoView();
            await new Promise((resolve) => {
                img.addEventListener('load', resolve);
                img.addEventListener('error', resolve);
                setTimeout(resolve, 5000);
            });
        }
        window.scrollTo(0, 0);
    });
}

async function axeViolations(page) {
    if (!(await page.evaluate(() => typeof window.axe !== 'undefined'))) await page.evaluate(axeSource);
    const results = await page.evaluate(async () => window.axe.run(document, { resultTypes: ['violations'] }));
    return results.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical').map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join(', ')}`);
}

async function horizontalOverflow(page) {
    return page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
}

// Every address the page refers to: links, pictures (each srcset candidate), its style sheet
// and icon; and for each picture, what the page says of it.
async function references(page) {
    return page.evaluate(() => {
        const links = [...document.querySelectorAll('a[href]')].map((a) => a.href);
        const sheets = [...document.querySelectorAll('link[href]')].map((l) => l.href);
        const pictures = [...document.querySelectorAll('img')].map((img) => ({
            src: img.src,
            width: img.getAttribute('width'),
            height: img.getAttribute('height'),
            alt: img.getAttribute('alt'),
            candidates: (img.getAttribute('srcset') ?? '').split(',').map((c) => c.trim()).filter(Boolean).map((c) => {
                const [url, descriptor] = c.split(/\s+/);
                return { url: new URL(url, document.baseURI).href, width: Number.parseInt(descriptor, 10) };
            }),
        }));
        return { links, sheets, pictures };
    });
}

function pageUrls(site) {
    const base = `${origin}${SUB_FOLDER}${site.name}/`;
    const pages = [{ url: `${base}index.html`, kind: 'class' }];
    site.album.participants.forEach((_, k) => pages.push({ url: `${base}classmate-${String(k + 1).padStart(2, '0')}.html`, kind: 'classmate', index: k }));
    site.album.years.forEach((_, y) => pages.push({ url: `${base}year-${y + 1}.html`, kind: 'year', index: y }));
    return pages;
}

const lines = (text) => text.replace(/\r\n/g, '\n');
const titleOfAlbum = 'ИТ - данни за зорвел';

// What each page must hold, read from the DOM as the browser parsed it, against album.json.
async function textFaults(page, site, entry) {
    const album = site.album;
    const dom = await page.evaluate(() => ({
        title: document.title,
        lang: document.documentElement.lang,
        h1: [...document.querySelectorAll('h1')].map((h) => h.textContent),
        scripts: document.querySelectorAll('script').length,
        robots: document.querySelector('meta[name="robots"]')?.content ?? '',
        mains: document.querySelectorAll('main').length,
        firstLink: document.querySelector('a')?.getAttribute('href'),
        address: document.querySelector('.address')?.textContent,
        introduction: [...document.querySelectorAll('.introduction p')].map((p) => p.textContent),
        cards: [...document.querySelectorAll('.cards .name')].map((n) => n.textContent),
        years: [...document.querySelectorAll('.years a')].map((a) => a.textContent),
        questions: [...document.querySelectorAll('.answers dt')].map((e) => e.textContent),
        answers: [...document.querySelectorAll('.answers dd')].map((e) => e.textContent),
        alts: [...document.querySelectorAll('img')].map((img) => img.getAttribute('alt')),
        captions: [...document.querySelectorAll('.archive-photo .caption')].map((e) => e.textContent),
        descriptions: [...document.querySelectorAll('.archive-photo')].map((f) => f.querySelector('.description')?.textContent ?? ''),
        footer: document.querySelector('footer')?.textContent ?? '',
    }));
    const faults = [];
    const same = (what, got, expected) => {
        if (JSON.stringify(got) !== JSON.stringify(expected)) faults.push(`${what}: ${JSON.stringify(got)} instead of ${JSON.stringify(expected)}`);
    };
    same('lang', dom.lang, 'bg');
    same('script elements', dom.scripts, 0);
    same('main landmarks', dom.mains, 1);
    same('first link (the skip link)', dom.firstLink, '#main');
    if (!dom.robots.split(/[\s,]+/).includes('noindex')) faults.push(`robots: ${dom.robots}`);
    if (!dom.footer.includes(album.webAddress)) faults.push('the footer lacks the web address');
    if (entry.kind === 'class') {
        // document.title gives the title with its runs of spaces made one, as a tab shows it.
        same('title', dom.title, `${album.webAddress}    ${titleOfAlbum}`.replace(/\s+/g, ' ').trim());
        same('h1', dom.h1, [titleOfAlbum]);
        same('web address', dom.address, album.webAddress);
        same('introduction', dom.introduction, album.introduction.filter((l) => l.trim() !== '').map(lines));
        same('cards', dom.cards, album.participants.map((p) => p.caption));
        same('years', dom.years, album.years.map((y) => y.caption));
        same('card pictures\' alternate texts', dom.alts, album.participants.map((p) => p.photoDescription ?? ''));
    } else if (entry.kind === 'classmate') {
        const classmate = album.participants[entry.index];
        same('h1', dom.h1, [classmate.caption]);
        same('questions', dom.questions, album.questions.map(lines));
        same('answers', dom.answers, classmate.answers.map(lines));
        same('alternate texts', dom.alts, [classmate.photoDescription ?? `Примерна снимка: ${classmate.caption}`, classmate.heroDescription ?? `Любим герой: ${classmate.caption}`]);
    } else {
        const year = album.years[entry.index];
        same('h1', dom.h1, [year.caption]);
        same('captions', dom.captions, year.photos.map((p) => p.caption));
        same('descriptions', dom.descriptions, year.photos.map((p) => lines(p.description ?? '')));
        same('alternate texts', dom.alts, year.photos.map((p) => p.description ?? `Снимка: ${p.caption}`));
    }
    return faults;
}

// Fetches every address once, in the browser, and decodes
// every picture file to see its real size.
async function resolveFaults(page, urls, pictures) {
    return page.evaluate(async (urls, pictures) => {
        const faults = [];
        for (const url of urls) {
            const response = await fetch(url, { method: 'HEAD' }).catch(() => null);
            if (!response?.ok) faults.push(`${url} does not resolve`);
        }
        const sizes = new Map();
        const sizeOf = async (url) => {
            if (!sizes.has(url)) {
                const bitmap = await fetch(url).then((r) => r.blob()).then((b) => createImageBitmap(b)).catch(() => null);
                sizes.set(url, bitmap ? [bitmap.width, bitmap.height] : null);
            }
            return sizes.get(url);
        };
        for (const picture of pictures) {
            const size = await sizeOf(picture.src);
            if (!size) {
                faults.push(`${picture.src} does not decode`);
                continue;
            }
            if (String(size[0]) !== picture.width || String(size[1]) !== picture.height) faults.push(`${picture.src} is ${size.join('x')}, the page says ${picture.width}x${picture.height}`);
            for (const candidate of picture.candidates) {
                const candidateSize = await sizeOf(candidate.url);
                if (!candidateSize) faults.push(`${candidate.url} does not decode`);
                else if (candidateSize[0] !== candidate.width) faults.push(`${candidate.url} is ${candidateSize[0]} wide, its srcset says ${candidate.width}w`);
            }
        }
        return faults;
    }, urls, pictures);
}

// Every check of one site, in a tab of its own; its result lines are returned.
async function checkSite(site) {
    const page = await watchedPage();
    const lines = [];
    const pages = pageUrls(site);
    const loadFaults = [];
    const scrollFaults = [];
    const axeFaults = [];
    const texts = [];
    const urls = new Set();
    const pictures = new Map();
    for (const viewport of [PHONE, DESKTOP]) {
        await page.setViewport(viewport);
        for (const entry of pages) {
            const name = `${path.basename(entry.url)} at ${viewport.width}px`;
            await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
            await open(page, entry.url);
            await loadEveryPicture(page);
            for (const problem of page.problems) loadFaults.push(`${name}: ${problem}`);
            const brokenPictures = await page.evaluate(() => [...document.images].filter((img) => !img.complete || img.naturalWidth === 0).map((img) => img.currentSrc || img.src));
            for (const broken of brokenPictures) loadFaults.push(`${name}: ${broken} did not load`);
            // axe on every page on a phone; in dark mode and at 1280 px on one page of each kind
            // (class, classmate, year), since the pages of a kind share their markup and their
            // colours, which are the style sheet's, and a wider window changes neither.
            const firstOfKind = pages.find((p) => p.kind === entry.kind) === entry;
            if (viewport === PHONE || firstOfKind)
                for (const v of await axeViolations(page)) axeFaults.push(`${name}, light: ${v}`);
            if (viewport === PHONE) {
                if ((await horizontalOverflow(page)) > 0) scrollFaults.push(`${name}: ${await horizontalOverflow(page)} px too wide`);
                if (firstOfKind) {
                    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
                    for (const v of await axeViolations(page)) axeFaults.push(`${name}, dark: ${v}`);
                }
                await page.setViewport({ width: NARROWEST, height: PHONE.height });
                if ((await horizontalOverflow(page)) > 0) scrollFaults.push(`${path.basename(entry.url)} at ${NARROWEST}px: ${await horizontalOverflow(page)} px too wide`);
                await page.setViewport(viewport);
                for (const fault of await textFaults(page, site, entry)) texts.push(`${path.basename(entry.url)}: ${fault}`);
                const found = await references(page);
                for (const url of [...found.links, ...found.sheets]) urls.add(url.split('#')[0]);
                for (const picture of found.pictures) pictures.set(picture.src + picture.candidates.map((c) => c.url).join(), picture);
            }
        }
    }
    summary(`${site.name}: ${pages.length} pages load at 360 and 1280 px with no console error and no failed request`, loadFaults, lines);
    summary(`${site.name}: no sideways scroll at 320 and 360 px`, scrollFaults, lines);
    summary(`${site.name}: axe finds nothing serious or critical, light and dark`, axeFaults, lines);
    summary(`${site.name}: every text of the album on its page as album.json has it`, texts, lines);
    // The pages allow no fetch from a script: the checks fetch from a blank page beside them.
    await open(page, `${origin}${PROBE}`);
    const outside = [...urls].filter((u) => !u.startsWith(`${origin}${SUB_FOLDER}${site.name}/`));
    summary(`${site.name}: every link stays inside the album's folder`, outside, lines);
    summary(`${site.name}: every link and picture resolves, pictures decode at the sizes given`, await resolveFaults(page, [...urls], [...pictures.values()]), lines);

    // From a disk, as a family opens the unpacked zip: relative links only.
    const fileFaults = [];
    for (const file of ['index.html', path.basename(pages[1].url), path.basename(pages.at(-1).url)]) {
        await open(page, pathToFileURL(path.join(site.siteDir, file)).href);
        await page.evaluate(() => Promise.all([...document.images].filter((i) => i.loading !== 'lazy' && !i.complete).map((img) => new Promise((resolve) => {
            img.addEventListener('load', resolve);
            img.addEventListener('error', resolve);
            setTimeout(resolve, 5000);
        }))));
        for (const problem of page.problems) fileFaults.push(`${file}: ${problem}`);
        const broken = await page.evaluate(() => [...document.images].filter((i) => i.loading !== 'lazy' && i.naturalWidth === 0).map((i) => i.src));
        for (const b of broken) fileFaults.push(`${file}: ${b} did not load`);
        const styled = await page.evaluate(() => getComputedStyle(document.querySelector('.masthead')).backgroundColor !== 'rgba(0, 0, 0, 0)');
        if (!styled) fileFaults.push(`${file}: the style sheet did not apply`);
    }
    summary(`${site.name}: pages from file:// load with their pictures and style`, fileFaults, lines);
    await page.close();
    console.error(`${site.name}: checked in ${((Date.now() - started) / 1000).toFixed(1)} s`);
    return lines;
}

// One site after another: a tab that is not in front may be slowed down by the browser.
const started = Date.now();
for (const site of sites) for (const line of await checkSite(site)) console.log(line);


// Keyboard and print, once, on the first site.
{
    const page = await watchedPage();
    const site = sites[0];
    const pages = pageUrls(site);
    await page.setViewport(PHONE);
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
    const focusFaults = [];
    for (const entry of [pages[0], pages[1]]) {
        await open(page, entry.url);
        for (let i = 0; i < 3; ++i) {
            await page.keyboard.press('Tab');
            const focused = await page.evaluate(() => {
                const e = document.activeElement;
                const style = getComputedStyle(e);
                const box = e.getBoundingClientRect();
                return { tag: e.tagName, href: e.getAttribute('href'), outline: style.outlineStyle, width: Number.parseFloat(style.outlineWidth), visible: box.width > 0 && box.height > 0 && box.bottom > 0 && box.right > 0 };
            });
            if (i === 0 && focused.href !== '#main') focusFaults.push(`${path.basename(entry.url)}: the first Tab reaches ${focused.tag} ${focused.href}, not the skip link`);
            if (focused.outline === 'none' || !(focused.width >= 2) || !focused.visible) focusFaults.push(`${path.basename(entry.url)}: Tab ${i + 1} (${focused.tag} ${focused.href}) shows no focus outline on screen`);
        }
    }
    summary('focus is visible from the keyboard, the skip link first', focusFaults);

    await open(page, pages[1].url);
    await page.emulateMediaType('print');
    const printed = await page.evaluate(() => ({ navigation: getComputedStyle(document.querySelector('.neighbours')).display, skip: getComputedStyle(document.querySelector('.skip')).display, text: getComputedStyle(document.body).color }));
    await page.emulateMediaType(null);
    result(printed.navigation === 'none' && printed.skip === 'none' && printed.text === 'rgb(0, 0, 0)', `print layout: navigation and skip link left out, black text (${JSON.stringify(printed)})`);

    // The README's pictures: the top of the class page and of a classmate's, at phone width.
    await page.setViewport(PHONE);
    for (const [entry, name] of [[pages[0], 'web-class-page.png'], [pages[1], 'web-classmate-page.png']]) {
        await open(page, entry.url);
        await loadEveryPicture(page);
        await page.screenshot({ path: path.join(shotsDir, name), captureBeyondViewport: true, clip: { x: 0, y: 0, width: PHONE.width, height: 2 * PHONE.height } });
    }
}

await browser.close();
server.close();
rmSync(profile, { recursive: true, force: true });
process.exit(failures === 0 ? 0 : 1);
