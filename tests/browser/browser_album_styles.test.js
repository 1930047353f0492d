// The albums as a visitor meets them: every template set in every style, opened from disk and
// from a web server in headless Chromium: the thumbnails, their names and the pictures they lead to.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { describe, test } = require('node:test');
const h = require('./browser_harness.js');

const s = h.session();

for (const album of s.albums('standard')) {
  describe(`${album.template}, ${album.style}`, () => {
    test('each thumbnail loads with its name, and a click shows its picture', async () => {
      const { context, page, errors } = await s.open(s.fileUrl(album, 'index.htm'));
      const { thumbs, picture } = await h.parts(page, album);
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
        if (!h.isWeb(album)) await page.goto(s.fileUrl(album, 'index.htm'));
        await thumbs.click(`#pic${i}`);
        await h.expectPicture(picture, album, i);
      }
      if (!h.isWeb(album)) assert.ok(page.url().endsWith(`photo.htm#${awkward.at(-1)}`), page.url());
      assert.deepEqual(errors, []);
      await context.close();
    });

    test('from a web server the pages load, and the next picture is fetched ahead', async () => {
      const { context, page, errors } = await s.open(s.httpUrl(album, h.pictureEntry(album) + '#1'));
      const { thumbs, picture } = await h.parts(page, album);
      await h.expectPicture(picture, album, 1);
      const next = path.join(s.made.root, 'albums', album.folder, 'org_' + album.names[2]);
      assert.ok(await h.until(() => s.server.requests.includes(next)), 'the next picture was not fetched ahead');
      if (h.isWeb(album)) {
        assert.ok((await h.thumbnailWidths(thumbs)).every((w) => w > 0));
        await thumbs.click('#pic7');
        await h.expectPicture(picture, album, 7);
      }
      assert.deepEqual(errors, []);
      await context.close();
    });

  });
}
