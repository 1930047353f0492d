// What the browser tests share: the albums the maker builds, a static web server over them,
// Debian's Chromium, and the questions the tests ask a page.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { after, before } = require('node:test');
const { chromium } = require('playwright-core');

// The albums browser_album_maker has built into the folder ALBUMS, and their list.
function madeAlbums() {
  const root = process.env.ALBUMS;
  if (!root) throw new Error('ALBUMS names no folder: run browser_album_maker into one first');
  return { root, albums: JSON.parse(fs.readFileSync(path.join(root, 'albums.json'), 'utf8')) };
}

// How long a wait for something the page should come to show may take. Generous, as under a
// parallel suite on a shared machine a picture can take many seconds; a wait that is met ends
// at once. The checks poll on a timer: animation frames, the default, may be held back while
// the machine is busy, and a wait then runs out with the right picture showing.
const WAIT_MS = 60000;
const POLL_MS = 50;
const WAITING = { polling: POLL_MS, timeout: WAIT_MS };

const TYPES = { '.htm': 'text/html', '.js': 'text/javascript', '.jpg': 'image/jpeg', '.gif': 'image/gif' };

// A plain static server on the loopback address, as a visitor's web host would be; it logs
// the paths it was asked for.
function serve(root) {
  const requests = [];
  const server = http.createServer((request, response) => {
    let file;
    try {
      file = path.join(root, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    requests.push(file);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const type = TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
    response.writeHead(200, { 'Content-Type': type });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        base: `http://127.0.0.1:${server.address().port}/`,
        requests,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// Debian's Chromium, from the build's lookup or the PATH.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  const found = (process.env.PATH || '').split(path.delimiter)
    .map((folder) => path.join(folder, 'chromium')).find((file) => fs.existsSync(file));
  if (!found) throw new Error('chromium is not on the PATH');
  return found;
}

function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// Every console error and uncaught exception of the page and its frames.
function watchErrors(page) {
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`${message.text()} (${message.location().url})`);
  });
  page.on('pageerror', (error) => errors.push(error.message));
  return errors;
}

const isWeb = (album) => album.style === 'Web-album';
const fileUrl = (root, album, page) => 'file://' + path.join(root, 'albums', album.folder, page);
// The page that shows one picture at a time: in the web album, the entry page around it.
const pictureEntry = (album) => (isWeb(album) ? 'index.htm' : 'photo.htm');
const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

// A fresh page of its own on an address, with its errors watched.
async function open(browser, url, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, ...options });
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(url);
  return { context, page, errors };
}

function frames(page) {
  return { thumbs: page.frame({ name: 'thumbs' }), picture: page.frame({ name: 'picture' }) };
}

// The album's thumbnail page and picture page, whichever style it has: in the web album
// they are the entry page's two frames.
async function parts(page, album) {
  if (!isWeb(album)) return { thumbs: page, picture: page };
  await page.waitForFunction(() => document.getElementById('picture-frame').src !== '', null, WAITING);
  const both = frames(page);
  await both.thumbs.waitForLoadState();
  await both.picture.waitForLoadState();
  return both;
}

// What a person calls a picture: its file name without the ending.
function label(name) {
  return name.replace(/\.[^.]+$/, '');
}

// Waits until the picture page shows picture i of the album, loaded.
async function expectPicture(frame, album, i, prefix = 'org_') {
  const expected = { file: prefix + album.names[i], position: `${i + 1} / ${album.names.length}`,
    alt: label(album.names[i]) };
  const shows = (want) => {
    const img = document.getElementById('picture');
    // Until a click on a thumbnail has led to the picture page, there is no picture.
    if (!img) return false;
    const file = decodeURIComponent(img.src.split('/').pop());
    return file === want.file && img.complete && img.naturalWidth > 0 && img.alt === want.alt &&
      document.getElementById('position').textContent === want.position;
  };
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    try {
      await frame.waitForFunction(shows, expected, { ...WAITING, timeout: Math.max(1, deadline - Date.now()) });
      return;
    } catch (error) {
      // A click that leads to the picture page ends the page being watched: watch the next.
      if (/destroyed|navigat/i.test(error.message) && Date.now() < deadline) continue;
      const seen = await frame.evaluate(() => {
        const img = document.getElementById('picture');
        return { src: img.src, width: img.naturalWidth, alt: img.alt,
          position: document.getElementById('position').textContent };
      });
      throw new Error(`expected ${JSON.stringify(expected)}, the page shows ${JSON.stringify(seen)}`);
    }
  }
}

// Brings each thumbnail into view in turn, as a visitor scrolling would, and returns the
// natural width of each once it has loaded (0 for one that failed or never got a file).
function thumbnailWidths(frame) {
  return frame.evaluate(async (limit) => {
    const widths = [];
    for (const img of document.querySelectorAll('#thumbs a.thumb img')) {
      img.scrollIntoView({ block: 'center' });
      // A tile is given its file once it is near the view.
      for (const deadline = Date.now() + limit; !img.getAttribute('src') && Date.now() < deadline;) {
        await new Promise((done) => setTimeout(done, 20));
      }
      if (img.getAttribute('src') && !img.complete) {
        await new Promise((done) => {
          img.addEventListener('load', done, { once: true });
          img.addEventListener('error', done, { once: true });
        });
      }
      widths.push(img.naturalWidth);
    }
    return widths;
  }, WAIT_MS);
}

// How much each thumbnail tile enlarges the picture it draws, and how much the album's thumbnail
// and display copy of that picture would need.
function tileEnlargements(frame, names) {
  return frame.evaluate((list) => {
    const size = (file) => new Promise((done) => {
      const image = new Image();
      image.onload = () => done([image.naturalWidth, image.naturalHeight]);
      image.onerror = () => done([0, 0]);
      image.src = encodeURIComponent(file);
    });
    const imgs = [...document.querySelectorAll('#thumbs a.thumb img')];
    return Promise.all(imgs.map(async (img, i) => {
      const box = img.getBoundingClientRect();
      const cover = ([w, h]) => Math.max(box.width / w, box.height / h) * devicePixelRatio;
      const [thumb, copy] = [await size('thumb_' + list[i]), await size('org_' + list[i])];
      return { name: list[i], drawn: cover([img.naturalWidth, img.naturalHeight]),
        thumb: cover(thumb), copy: cover(copy),
        squeezed: Math.abs(thumb[0] / thumb[1] - copy[0] / copy[1]) > 0.02 * (copy[0] / copy[1]) };
    }));
  }, names);
}

// Waits until no tile draws its picture blurrier than its thumbnail would, every tile whose
// thumbnail would be enlarged twice or more draws the sharper of thumbnail and display copy,
// and a tile whose thumbnail squeezes the picture into another shape draws the display copy.
async function expectSharpTiles(frame, names) {
  const blurred = (t) => t.drawn > 0.01 + (t.squeezed ? t.copy : t.thumb < 2 ? t.thumb : Math.min(t.thumb, t.copy));
  let tiles = [];
  for (const deadline = Date.now() + WAIT_MS; Date.now() < deadline;) {
    tiles = await tileEnlargements(frame, names);
    if (tiles.length === names.length && !tiles.some(blurred)) return;
    await new Promise((done) => setTimeout(done, 100));
  }
  const worst = tiles.filter(blurred);
  throw new Error(`${worst.length} tiles drawn blurrier than they need be, such as ${JSON.stringify(worst.slice(0, 3))}`);
}

// Waits until every image in view has its file and has finished loading it, so a screenshot
// is whole.
function settle(frame) {
  return frame.evaluate(async (limit) => {
    const inView = [...document.images].filter((img) => img.getBoundingClientRect().top < innerHeight);
    for (const deadline = Date.now() + limit; inView.some((img) => !img.getAttribute('src')) &&
      Date.now() < deadline;) {
      await new Promise((done) => setTimeout(done, 20));
    }
    await Promise.all(inView.map((img) => img.decode().catch(() => null)));
  }, WAIT_MS).then(() => new Promise((done) => setTimeout(done, 400)));
}

// Polls a condition until it holds or the wait runs out.
async function until(condition) {
  for (const deadline = Date.now() + WAIT_MS; Date.now() < deadline;) {
    if (condition()) return true;
    await new Promise((done) => setTimeout(done, 50));
  }
  return condition();
}

// What a test file works with: the made albums, and Chromium and a web server over the albums,
// started before its tests and stopped after them. Each file runs as a CTest entry of its own.
function session() {
  const made = madeAlbums();
  const s = {
    made,
    browser: null,
    server: null,
    albums: (pictures) => made.albums.filter((album) => album.pictures === pictures),
    fileUrl: (album, page) => fileUrl(made.root, album, page),
    httpUrl: (album, page) => s.server.base + encodeURIComponent(album.folder) + '/' + page,
    open: (url, options) => open(s.browser, url, options),
  };
  before(async () => {
    s.browser = await launch();
    s.server = await serve(path.join(made.root, 'albums'));
  });
  after(async () => {
    if (s.browser) await s.browser.close();
    if (s.server) await s.server.close();
  });
  return s;
}

module.exports = {
  session, serve, launch, isWeb, pictureEntry, PHONE, frames, parts,
  WAIT_MS, WAITING, label, expectPicture, thumbnailWidths, expectSharpTiles, settle, until,
};
