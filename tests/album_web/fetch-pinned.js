// Downloads URL into FILE, and only if its content has the hash INTEGRITY names, in npm's
// notation ("sha512-" and the digest in base64): what is run from it is what was pinned.
//   node fetch-pinned.js URL INTEGRITY FILE
'use strict';
const crypto = require('node:crypto');
const fs = require('node:fs');

async function main([url, integrity, file]) {
    const dash = integrity.indexOf('-');
    const algorithm = integrity.slice(0, dash);
    const expected = integrity.slice(dash + 1);
    const response = await fetch(url);
    if (!response.ok)
        throw new Error(`${url}: HTTP ${response.status} ${response.statusText}`);
    const bytes = Buffer.from(await response.arrayBuffer());
    const actual = crypto.createHash(algorithm).update(bytes).digest('base64');
    if (actual !== expected)
        throw new Error(`${url}: its ${algorithm} is ${actual}, not the pinned ${expected}`);
    fs.writeFileSync(file, bytes);
}

main(process.argv.slice(2)).catch((error) => {
    console.error(`fetch-pinned: ${error.message}`);
    process.exit(1);
});
