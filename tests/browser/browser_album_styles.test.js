// The albums as a visitor meets them: every template set in every style, opened from disk and
// from a web server in headless Chromium.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');
const h = require('./browser_harness.js');

const made = h.madeAlbums();
const screens = path.join(process.env.PICTAVO_TEST_OUTPUT_DIR || made.root, 'screens');
let browser;
let server;

before(async () => {
  fs.mkdirSync(screens, { recursive: true });
  browser = await h.launch();
  server = await h.serve(path.join(made.root, 'albums'));
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

const isWeb = h.isWeb;
const fileUrl = (album, page) => h.fileUrl(made.root, album, page);
const httpUrl = (album, page) => server.base + encodeURIComponent(album.folder) + '/' + page;
const open = (url, options) => h.open(browser, url, options);
const parts = h.parts;
const frames = h.frames;

// How far the shown picture, with the mount round it, reaches beyond the stage it sits on.
function beyondStage(frame) {
  return frame.$eval('#picture', (img) => {
    // A mount is the spread of the first shadow: "rgb(255, 255, 255) 0px 0px 0px 8px, …".
    const spread = /^rgba?\([^)]*\) (?:-?[\d.]+px ){3}(-?[\d.]+)px/.exec(getComputedStyle(img).boxShadow);
    const mount = spread ? Number(spread[1]) : 0;
    const p = img.getBoundingClientRect();
    const s = document.getElementById('stage').getBoundingClientRect();
    return Math.max(s.left - p.left, p.right - s.right, s.top - p.top, p.bottom - s.bottom) + mount;
  });
}

for (const album of made.albums.filter((a) => a.pictures === 'standard')) {
  describe(`${album.template}, ${album.style}`, () => {
    test('each thumbnail loads with its name, and a click shows its picture', async () => {
      const { context, page, errors } = await open(fileUrl(album, 'index.htm'));
      const { thumbs, picture } = await parts(page, album);
      const widths = await h.thumbnailWidths(thumbs);
      assert.equal(widths.length, album.names.length);
      assert.ok(widths.every((w) => w > 0), `thumbnail widths ${widths}`);
      const alts = await thumbs.$$eval('#thumbs a.thumb img', (imgs) => imgs.map((img) => img.alt));
      assert.deepEqual(alts, album.names.map(h.label));
      // Read out, each thumbnail says its name once.
      for (const name of album.names.map(h.label)) {
        assert.equal(await thumbs.getByRole('link', { name, exact: true }).count(), 1, name);
      }
      await h.expectSharpTiles(thumbs, album.names);

      // The names with '#', '%', '&', '?', quotes and letters beyond ASCII are the ones most
      // likely to break.
      const awkward = album.names.map((name, i) => i).filter((i) => /[#%&?'"]|[^ -~]/.test(album.names[i]));
      assert.equal(awkward.length, 5);
      for (const i of awkward) {
        if (!isWeb(album)) await page.goto(fileUrl(album, 'index.htm'));
        await thumbs.click(`#pic${i}`);
        await h.expectPicture(picture, album, i);
      }
      if (!isWeb(album)) assert.ok(page.url().endsWith(`photo.htm#${awkward.at(-1)}`), page.url());
      assert.deepEqual(errors, []);
      await context.close();
    });

    test('keys and buttons step through every picture and stop at the ends', async () => {
      const { context, page, errors } = await open(fileUrl(album, h.pictureEntry(album)));
      const { picture } = await parts(page, album);
      const last = album.names.length - 1;
      await h.expectPicture(picture, album, 0);
      await page.keyboard.press('ArrowLeft');
      await h.expectPicture(picture, album, 0);
      assert.equal(await picture.$eval('#prev', (b) => b.disabled), true);
      for (let i = 1; i <= last; ++i) {
        await page.keyboard.press('ArrowRight');
        await h.expectPicture(picture, album, i);
      }
      await page.keyboard.press('ArrowRight');
      await h.expectPicture(picture, album, last);
      assert.equal(await picture.$eval('#next', (b) => b.disabled), true);
      await page.keyboard.press('Home');
      await h.expectPicture(picture, album, 0);
      await picture.click('#next');
      await picture.click('#next');
      await h.expectPicture(picture, album, 2);
      await picture.click('#prev');
      await h.expectPicture(picture, album, 1);
      await page.keyboard.press('End');
      await h.expectPicture(picture, album, last);
      assert.deepEqual(errors, []);
      await context.close();
    });

    test('the address names the picture: a reload and a shared link show it again', async () => {
      const entry = h.pictureEntry(album);
      const { context, page, errors } = await open(fileUrl(album, `${entry}#4`));
      let { picture } = await parts(page, album);
      await h.expectPicture(picture, album, 4);
      await page.keyboard.press('ArrowRight');
      await h.expectPicture(picture, album, 5);
      await page.waitForURL((url) => url.hash === '#5');
      await page.reload();
      ({ picture } = await parts(page, album));
      await h.expectPicture(picture, album, 5);
      // Another number typed into the address.
      await page.evaluate(() => { location.hash = '#7'; });
      await h.expectPicture(picture, album, 7);
      // Links whose number is past the end, or that name no picture.
      for (const [hash, shown] of [['#99999', album.names.length - 1], ['#a%20picture', 0]]) {
        await page.goto(fileUrl(album, entry + hash));
        await page.reload();
        ({ picture } = await parts(page, album));
        await h.expectPicture(picture, album, shown);
        await page.waitForURL((url) => url.hash === `#${shown}`);
      }
      assert.deepEqual(errors, []);
      await context.close();
    });

    test('Escape leads back to the thumbnail of the picture', async () => {
      const { context, page, errors } = await open(fileUrl(album, h.pictureEntry(album) + '#3'));
      const { picture } = await parts(page, album);
      await h.expectPicture(picture, album, 3);
      await picture.click('#next');
      await h.expectPicture(picture, album, 4);
      await page.keyboard.press('Escape');
      const { thumbs } = isWeb(album) ? frames(page) : { thumbs: page };
      await thumbs.waitForFunction(() => document.activeElement && document.activeElement.id === 'pic4');
      if (!isWeb(album)) assert.match(page.url(), /index\.htm#pic4$/);
      assert.deepEqual(errors, []);
      await context.close();
    });

    test('from a web server the pages load, and the next picture is fetched ahead', async () => {
      const { context, page, errors } = await open(httpUrl(album, h.pictureEntry(album) + '#1'));
      const { thumbs, picture } = await parts(page, album);
      await h.expectPicture(picture, album, 1);
      const next = path.join(made.root, 'albums', album.folder, 'org_' + album.names[2]);
      assert.ok(await h.until(() => server.requests.includes(next)), 'the next picture was not fetched ahead');
      if (isWeb(album)) {
        assert.ok((await h.thumbnailWidths(thumbs)).every((w) => w > 0));
        await thumbs.click('#pic7');
        await h.expectPicture(picture, album, 7);
      }
      assert.deepEqual(errors, []);
      await context.close();
    });

    test('screenshots on a desktop and a phone', async () => {
      const shots = isWeb(album) ? [['album', 'index.htm#1']] : [['thumbs', 'index.htm'], ['picture', 'photo.htm#1']];
      const sizes = [['desktop', { viewport: { width: 1280, height: 800 } }],
        ['phone', h.PHONE]];
      for (const [size, options] of sizes) {
        for (const [what, entry] of shots) {
          const { context, page, errors } = await open(fileUrl(album, entry), options);
          const both = await parts(page, album);
          await h.settle(both.thumbs);
          if (both.picture !== both.thumbs) await h.settle(both.picture);
          if (what !== 'thumbs') {
            const beyond = await beyondStage(both.picture);
            assert.ok(beyond <= 0.5, `the picture and its mount reach ${beyond}px beyond the stage`);
          }
          const name = `album-${album.template}-${album.folder.split('-')[1]}-${what}-${size}.png`;
          await page.screenshot({ path: path.join(screens, name) });
          assert.deepEqual(errors, []);
          await context.close();
        }
      }
    });
  });
}
