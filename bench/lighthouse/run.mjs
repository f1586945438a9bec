// Lighthouse scores of every shipped template filled from the sample project by kestrova-cli in
// each language of the templates' words tables, once without a site address and once with one,
// served from 127.0.0.1 and measured on headless Chromium as a phone (Lighthouse's default). Prints one row per page and, below the table, every
// audit that keeps accessibility, best practices or SEO under 100; exits with 1 when there is one.
//
//   npm install && npm run bench [-- --cli KESTROVA_CLI] [--chromium CHROMIUM]
//
// By default the kestrova-cli of this checkout's release build (build/release/bin) and Debian's
// /usr/bin/chromium.

import {execFileSync} from 'node:child_process';
import {cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync}
  from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {dirname, extname, join, normalize, resolve, sep} from 'node:path';
import {parseArgs} from 'node:util';
import {gzipSync} from 'node:zlib';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

const here = dirname(new URL(import.meta.url).pathname);
const {values: options} = parseArgs({
  options: {
    cli: {type: 'string', default: resolve(here, '../../build/release/bin/kestrova-cli')},
    chromium: {type: 'string', default: '/usr/bin/chromium'},
  },
});

const kProject = 'Thimbleclock';
const kSiteAddress = 'https://thimbleclock.example/';
const kCategories = ['performance', 'accessibility', 'best-practices', 'seo'];
// The categories every page must score 100 in; performance is measured, not required.
const kRequired = ['accessibility', 'best-practices', 'seo'];

// The page languages: one words table each among the templates.
function languagesOf(home) {
  return readdirSync(join(home, 'templates', 'words'))
      .filter((name) => name.endsWith('.ini'))
      .map((name) => name.slice(0, -'.ini'.length))
      .sort();
}

// The sample project's name in a language, with the site address or without.
function projectName(language, address) {
  return `${kProject}-${language}${address ? '-site' : ''}`;
}

// A program folder of its own: the templates and the sample project beside kestrova-cli, the
// project once more for each language, with the site address filled in and without.
function makeHome(root) {
  const programFolder = dirname(options.cli);
  const home = join(root, 'home');
  cpSync(join(programFolder, 'templates'), join(home, 'templates'), {recursive: true});
  cpSync(join(programFolder, 'sites'), join(home, 'sites'), {recursive: true});
  const project = readFileSync(join(home, 'sites', `${kProject}.ini`), 'utf8');
  for (const line of ['txtSiteAddress=\r\n', 'cmbPageLanguage=en\r\n']) {
    if (!project.includes(line))
      throw new Error(`the sample project has no line ${JSON.stringify(line)}`);
  }
  for (const language of languagesOf(home)) {
    const inLanguage =
        project.replace('cmbPageLanguage=en\r\n', `cmbPageLanguage=${language}\r\n`);
    writeFileSync(join(home, 'sites', `${projectName(language, false)}.ini`), inLanguage);
    writeFileSync(join(home, 'sites', `${projectName(language, true)}.ini`),
        inLanguage.replace('txtSiteAddress=\r\n', `txtSiteAddress=${kSiteAddress}\r\n`));
  }
  return home;
}

function templatesOf(home) {
  return readdirSync(join(home, 'templates'))
      .filter((name) => name.endsWith('.htm'))
      .map((name) => name.slice(0, -'.htm'.length))
      .sort();
}

// Every page in a folder of its own under `site`, as it would be uploaded.
function generatePages(home, site) {
  const pages = [];
  for (const template of templatesOf(home)) {
    for (const language of languagesOf(home)) {
      for (const withAddress of [false, true]) {
        const folder = `${template}-${language}-${withAddress ? 'with' : 'without'}-address`;
        mkdirSync(join(site, folder), {recursive: true});
        execFileSync(options.cli, ['generate', '--home', home, '--project',
          projectName(language, withAddress), '--template', template,
          '--out', join(site, folder, 'index.htm')],
        {stdio: ['ignore', 'ignore', 'inherit']});
        pages.push({template, language, address: withAddress ? kSiteAddress : '(none)',
          path: `/${folder}/index.htm`});
      }
    }
  }
  return pages;
}

const kTypes = {
  '.htm': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.gif': 'image/gif',
  '.webp': 'image/webp',
};

// A plain static web host: files compressed when the browser takes gzip, kept for a day.
function serve(site) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(site, path);
    if (!file.startsWith(site + sep)) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = readFileSync(file);
    } catch {
      response.writeHead(404, {'Content-Type': 'text/plain'}).end('Not found');
      return;
    }
    const type = kTypes[extname(file)] ?? 'application/octet-stream';
    const headers = {'Content-Type': type, 'Cache-Control': 'public, max-age=86400'};
    if (/text|svg/.test(type) && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
      body = gzipSync(body);
      headers['Content-Encoding'] = 'gzip';
    }
    response.writeHead(200, headers).end(body);
  });
  return new Promise((started) => server.listen(0, '127.0.0.1', () => started(server)));
}

function row(cells, widths) {
  return cells.map((cell, i) => String(cell).padEnd(widths[i])).join('  ').trimEnd();
}

async function main() {
  const root = mkdtempSync(join(tmpdir(), 'kestrova-lighthouse-'));
  const site = join(root, 'site');
  mkdirSync(site);
  let chrome;
  const server = await serve(site);
  try {
    const pages = generatePages(makeHome(root), site);
    chrome = await chromeLauncher.launch({
      chromePath: options.chromium,
      // Chromium's own sandbox refuses to run as root.
      chromeFlags: ['--headless=new', '--disable-gpu',
        ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
    });
    const origin = `http://127.0.0.1:${server.address().port}`;
    const results = [];
    for (const page of pages) {
      const {lhr} = await lighthouse(origin + page.path, {port: chrome.port, output: 'json',
        logLevel: 'error', onlyCategories: kCategories});
      // A page that did not load would score nothing, not low.
      if (lhr.runtimeError)
        throw new Error(`${page.path}: ${lhr.runtimeError.code}: ${lhr.runtimeError.message}`);
      results.push({page, lhr});
    }

    const widths = [10, 9, 30, 12, 14, 15, 4];
    console.log(row(['Template', 'Language', 'Site address', 'Performance', 'Accessibility',
      'Best practices', 'SEO'], widths));
    for (const {page, lhr} of results)
      console.log(row([page.template, page.language, page.address,
        ...kCategories.map((id) => Math.round(lhr.categories[id].score * 100))], widths));

    let short = false;
    for (const {page, lhr} of results) {
      for (const id of kRequired) {
        for (const ref of lhr.categories[id].auditRefs) {
          const audit = lhr.audits[ref.id];
          if (ref.weight === 0 || audit.score === null || audit.score === 1)
            continue;
          short = true;
          console.log(`${page.template} (${page.language}, ${page.address}) ${id}: ` +
              `${audit.id}: ${audit.title}`);
        }
      }
    }
    return short ? 1 : 0;
  } finally {
    server.close();
    await chrome?.kill();
    rmSync(root, {recursive: true, force: true});
  }
}

process.exitCode = await main();
