// The album as its visitors meet it, measured in Chromium against the targets: what axe-core
// reports, requests per tile, the first picture on a cold throttled load, image pixels per
// screen pixel, and the first view of a 1000-picture album. Run by bench/album-web.sh.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const h = require('../tests/browser/browser_harness.js');

const [albumsRoot] = process.argv.slice(2);
// Each album's pictures, named as photos.js lists them.
const albums = JSON.parse(fs.readFileSync(path.join(albumsRoot, 'albums.json'), 'utf8')).map((album) => ({
  ...album,
  names: [...fs.readFileSync(path.join(albumsRoot, 'albums', album.folder, 'photos.js'), 'utf8')
    .matchAll(/= 'org_(.*)'/g)].map((m) => m[1]),
}));
const axePath = path.join(__dirname, '..', 'node_modules', 'axe-core', 'axe.min.js');
// 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip.
const THROTTLE = { offline: false, latency: 150, downloadThroughput: 200000, uploadThroughput: 94000 };

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function newPage(browser, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, ...options });
  return { context, page: await context.newPage() };
}

// Milliseconds from the start of a cold, throttled load until the first picture is drawn.
async function firstPicture(browser, url, album) {
  const { context, page } = await newPage(browser);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', THROTTLE);
  const started = Date.now();
  await page.goto(url, { waitUntil: 'commit' });
  // Polled in whichever frame shows the picture, as soon as it exists.
  for (;;) {
    const frame = h.isWeb(album) ? page.frame({ name: 'picture' }) : page.mainFrame();
    const drawn = frame && await frame.evaluate(() => {
      const img = document.getElementById('picture');
      return !!img && img.complete && img.naturalWidth > 0 && /org_|large_/.test(img.src);
    }).catch(() => false);
    if (drawn) break;
    if (Date.now() - started > 60000) throw new Error(`no picture on ${url}`);
    await new Promise((done) => setTimeout(done, 10));
  }
  const elapsed = Date.now() - started;
  await context.close();
  return elapsed;
}

async function main() {
  const browser = await h.launch();
  const server = await h.serve(path.join(albumsRoot, 'albums'));
  const url = (album, page) => server.base + encodeURIComponent(album.folder) + '/' + page;
  const rows = [];
  const row = (what, value, target, ok) => rows.push({ what, value, target, ok });

  for (const album of albums.filter((a) => a.kind === 'default')) {
    const name = `${album.template}, ${album.style}`;
    const entry = h.isWeb(album) ? 'index.htm#0' : 'photo.htm#0';
    // axe-core over every page of the style, frames included.
    let violations = 0;
    for (const pageName of h.isWeb(album) ? ['index.htm'] : ['index.htm', 'photo.htm']) {
      const { context, page } = await newPage(browser);
      await page.goto(url(album, pageName));
      const { thumbs } = await h.parts(page, album);
      await h.settle(thumbs);
      for (const frame of page.frames()) await frame.addScriptTag({ path: axePath });
      violations += (await page.evaluate(() => window.axe.run(document))).violations.length;
      await context.close();
    }
    row(`axe-core violations, ${name}`, violations, '0', violations === 0);

    // Image requests per tile once every tile has been in view.
    const { context, page } = await newPage(browser);
    const asked = [];
    page.on('request', (request) => {
      if (/\.jpg$/i.test(request.url())) asked.push({ url: decodeURIComponent(request.url()), frame: request.frame() });
    });
    await page.goto(url(album, 'index.htm'));
    const { thumbs } = await h.parts(page, album);
    await h.thumbnailWidths(thumbs);
    const frame = h.isWeb(album) ? thumbs : page.mainFrame();
    const perTile = album.names.map((n) => asked.filter((a) => a.frame === frame &&
      (a.url.endsWith('/thumb_' + n) || a.url.endsWith('/org_' + n))).length);
    row(`image requests per tile, ${name}`, `${Math.min(...perTile)}..${Math.max(...perTile)}`, '1',
      perTile.every((n) => n === 1));
    await context.close();

    const times = [];
    for (let run = 0; run < 3; ++run) times.push(await firstPicture(browser, url(album, entry), album));
    row(`first picture, cold and throttled, ${name} (median of 3, ms)`, median(times), '<= 1200', median(times) <= 1200);

    // How large the shown picture is drawn against its pixels at 1x.
    const one = await newPage(browser);
    await one.page.goto(url(album, entry));
    const shown = (await h.parts(one.page, album)).picture;
    await h.expectPicture(shown, album, 0);
    const magnified = await shown.$eval('#picture', (img) => img.getBoundingClientRect().width / img.naturalWidth);
    row(`magnification at 1x, ${name}`, magnified.toFixed(2), '<= 1.00', magnified <= 1.001);
    await one.context.close();
  }

  for (const album of albums.filter((a) => a.kind === 'large')) {
    const { context, page } = await newPage(browser, { deviceScaleFactor: 2 });
    await page.goto(url(album, h.isWeb(album) ? 'index.htm#0' : 'photo.htm#0'));
    const { picture } = await h.parts(page, album);
    await h.expectPicture(picture, album, 0, 'large_');
    const ratio = await picture.$eval('#picture', (img) =>
      img.naturalWidth / (img.getBoundingClientRect().width * devicePixelRatio));
    row(`image pixels per screen pixel at 2x with large copies, ${album.template}, ${album.style}`,
      ratio.toFixed(2), '>= 0.90', ratio >= 0.9);
    await context.close();
  }

  for (const album of albums.filter((a) => a.kind === 'many')) {
    const { context, page } = await newPage(browser);
    await page.addInitScript(() => {
      window.longestTask = 0;
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.longestTask = Math.max(window.longestTask, entry.duration);
      }).observe({ type: 'longtask', buffered: true });
    });
    let requests = 0;
    page.on('request', () => { requests += 1; });
    await page.goto(url(album, 'index.htm'));
    const both = await h.parts(page, album);
    await h.settle(both.thumbs);
    let longest = 0;
    for (const frame of page.frames()) longest = Math.max(longest, await frame.evaluate(() => window.longestTask || 0));
    const name = `${album.names.length} pictures, ${album.template}, ${album.style}`;
    row(`first view requests, ${name}`, requests, '<= 70', requests <= 70);
    row(`longest main-thread task, ${name} (ms)`, Math.round(longest), '<= 100', longest <= 100);
    await context.close();
  }

  await browser.close();
  await server.close();
  const width = Math.max(...rows.map((r) => r.what.length));
  for (const r of rows) {
    console.log(`${r.what.padEnd(width)}  ${String(r.value).padStart(8)}  target ${r.target.padEnd(8)} ${r.ok ? 'met' : 'MISSED'}`);
  }
  process.exitCode = rows.every((r) => r.ok) ? 0 : 1;
}

main().catch((error) => {
  console.error(error);
  process.exit(2);
});
