// Lighthouse scores of every shipped template filled from the sample project by kestrova-cli in
// each language of the templates' words tables, once without a site address and once with one,
// and once (in English) with a camera photo (4000 x 3000, about 3 MB, with EXIF and GPS data) as
// the product picture, served from 127.0.0.1 and measured on headless Chromium as a phone
// (Lighthouse's default). Prints one row per page with its layout shift and weight, and the weight
// of each photo page at a 390 px phone width; below the table every audit that keeps
// accessibility, best practices or SEO under 100, and every published picture that still holds
// EXIF, XMP or GPS data (exiftool); exits with 1 when there is one.
//
//   npm install && npm run bench [-- --cli KESTROVA_CLI] [--photo MAKE_CAMERA_PHOTO]
//                                    [--chromium CHROMIUM]
//
// By default the kestrova-cli and make_camera_photo of this checkout's release build
// (build/release/bin) and Debian's /usr/bin/chromium.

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
    photo: {type: 'string', default: resolve(here, '../../build/release/bin/make_camera_photo')},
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

// The sample project with a camera photo as its product picture.
const kPhotoProject = `${kProject}-photo`;

// A program folder of its own: the templates and the sample project beside kestrova-cli, the
// project once more for each language, with the site address filled in and without, and once
// with a camera photo as the product picture.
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
  const photo = join(home, 'sites', 'camera.jpg');
  execFileSync(options.photo, [photo, '4000', '3000'], {stdio: ['ignore', 'ignore', 'inherit']});
  if (!/txtProductImage=[^\r]*\r\n/.test(project))
    throw new Error(`the sample project has no txtProductImage line`);
  writeFileSync(join(home, 'sites', `${kPhotoProject}.ini`),
      project.replace(/txtProductImage=[^\r]*\r\n/, `txtProductImage=${photo}\r\n`));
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
  const generate = (template, project, folder) => {
    mkdirSync(join(site, folder), {recursive: true});
    execFileSync(options.cli, ['generate', '--home', home, '--project', project,
      '--template', template, '--out', join(site, folder, 'index.htm')],
    {stdio: ['ignore', 'ignore', 'inherit']});
    return `/${folder}/index.htm`;
  };
  for (const template of templatesOf(home)) {
    for (const language of languagesOf(home)) {
      for (const withAddress of [false, true]) {
        const folder = `${template}-${language}-${withAddress ? 'with' : 'without'}-address`;
        pages.push({template, language, address: withAddress ? kSiteAddress : '(none)',
          path: generate(template, projectName(language, withAddress), folder)});
      }
    }
    pages.push({template, language: 'en', address: '(none), camera photo', photo: true,
      path: generate(template, kPhotoProject, `${template}-camera-photo`)});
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

// Every published picture that still holds camera data or a colour profile, as exiftool reads it.
function picturesWithMetadata(site) {
  const found = [];
  for (const folder of readdirSync(site)) {
    const pictures = readdirSync(join(site, folder))
        .filter((name) => /\.(jpe?g|png|webp|gif)$/i.test(name))
        .map((name) => join(site, folder, name));
    if (pictures.length === 0)
      continue;
    const tags = JSON.parse(execFileSync('exiftool', ['-q', '-j', '-G', '-a', ...pictures]));
    for (const picture of tags) {
      const leaks = Object.keys(picture)
          .filter((tag) => /^(EXIF|XMP|IPTC|ICC)/.test(tag) || /GPS/i.test(tag));
      if (leaks.length > 0)
        found.push(`${picture.SourceFile}: ${leaks.join(', ')}`);
    }
  }
  return found;
}

// Lighthouse's phone as a 390 px wide one, for what a page weighs there.
const kPhone390 = {screenEmulation: {mobile: true, width: 390, height: 844,
  deviceScaleFactor: 1.75, disabled: false}};

function kilobytes(bytes) {
  return `${Math.round(bytes / 1024)} KB`;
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
    const run = async (page, settings = {}) => {
      const {lhr} = await lighthouse(origin + page.path, {port: chrome.port, output: 'json',
        logLevel: 'error', onlyCategories: kCategories, ...settings});
      // A page that did not load would score nothing, not low.
      if (lhr.runtimeError)
        throw new Error(`${page.path}: ${lhr.runtimeError.code}: ${lhr.runtimeError.message}`);
      return lhr;
    };
    const results = [];
    for (const page of pages) {
      const lhr = await run(page);
      const at390 = page.photo ? await run(page, kPhone390) : null;
      results.push({page, lhr, at390});
    }

    const widths = [10, 9, 30, 12, 14, 15, 4, 6, 8, 10];
    console.log(row(['Template', 'Language', 'Site address', 'Performance', 'Accessibility',
      'Best practices', 'SEO', 'CLS', 'Weight', 'At 390 px'], widths));
    for (const {page, lhr, at390} of results)
      console.log(row([page.template, page.language, page.address,
        ...kCategories.map((id) => Math.round(lhr.categories[id].score * 100)),
        lhr.audits['cumulative-layout-shift'].numericValue.toFixed(3),
        kilobytes(lhr.audits['total-byte-weight'].numericValue),
        at390 ? kilobytes(at390.audits['total-byte-weight'].numericValue) : ''], widths));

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
    for (const leak of picturesWithMetadata(site)) {
      short = true;
      console.log(`camera data published: ${leak}`);
    }
    return short ? 1 : 0;
  } finally {
    server.close();
    await chrome?.kill();
    rmSync(root, {recursive: true, force: true});
  }
}

process.exitCode = await main();
