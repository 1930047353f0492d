// What the album fetches, counted as the browser asks for it: one file per thumbnail tile, the
// tiles only near the view and, in the web album, after the picture.
'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const h = require('./browser_harness.js');

const s = h.session();

// The picture files a frame asked for, by decoded name, with the moment each was asked for.
function watchPictures(page) {
  const asked = [];
  page.on('request', (request) => {
    const file = decodeURIComponent(new URL(request.url()).pathname.split('/').pop());
    if (/\.jpg$/i.test(file)) asked.push({ file, frame: request.frame(), at: Date.now() });
  });
  page.on('requestfinished', (request) => {
    const done = asked.find((a) => a.frame === request.frame() && request.url().endsWith(encodeURIComponent(a.file)));
    if (done && !done.finished) done.finished = Date.now();
  });
  return asked;
}

for (const album of s.albums('standard')) {
  describe(`${album.template}, ${album.style}`, () => {
    test('each tile fetches exactly one file, and the web album\'s tiles wait for the picture', async () => {
      const context = await s.browser.newContext({ viewport: { width: 1280, height: 800 } });
      const page = await context.newPage();
      const asked = watchPictures(page);
      await page.goto(s.httpUrl(album, 'index.htm'));
      const { thumbs, picture } = await h.parts(page, album);
      if (h.isWeb(album)) await h.expectPicture(picture, album, 0);
      assert.ok((await h.thumbnailWidths(thumbs)).every((w) => w > 0));
      const tiles = asked.filter((a) => a.frame === (h.isWeb(album) ? thumbs : page.mainFrame()));
      for (const name of album.names) {
        const files = tiles.filter((a) => a.file === 'thumb_' + name || a.file === 'org_' + name).map((a) => a.file);
        assert.equal(files.length, 1, `${name}: ${files}`);
      }
      if (h.isWeb(album)) {
        const shown = asked.find((a) => a.frame === picture && a.file === 'org_' + album.names[0]);
        assert.ok(shown.finished <= Math.min(...tiles.map((a) => a.at)), 'a tile was fetched before the picture');
      }
      // Each tile is the sharper choice (the sizes are measured with requests of their own).
      await h.expectSharpTiles(thumbs, album.names);
      await context.close();
    });
  });
}

describe('an album of 500 pictures', () => {
  for (const album of s.albums('many')) {
    test(`${album.template}, ${album.style}: the first view fetches what is near it`, async () => {
      const context = await s.browser.newContext({ viewport: { width: 1280, height: 800 } });
      const page = await context.newPage();
      let requests = 0;
      page.on('request', () => { requests += 1; });
      await page.goto(s.httpUrl(album, 'index.htm'));
      const { thumbs } = await h.parts(page, album);
      await h.settle(thumbs);
      assert.ok(requests <= 70, `${requests} requests`);
      await context.close();
    });
  }
});
