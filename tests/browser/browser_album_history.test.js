// The web album's history: each picture seen is a step that Back and Forward walk, whether it
// came from a thumbnail, a key or the address; and only the shown picture's tile is marked.
'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const h = require('./browser_harness.js');

const s = h.session();

for (const album of s.albums('standard').filter(h.isWeb)) {
  describe(`${album.template}, ${album.style}`, () => {
    test('Back and Forward walk the pictures seen', async () => {
      const { context, page, errors } = await s.open(s.fileUrl(album, 'index.htm#3'));
      const { thumbs, picture } = await h.parts(page, album);
      await h.expectPicture(picture, album, 3);
      // Each step is in the history once the entry page has heard of it.
      await thumbs.click('#pic5');
      await h.expectPicture(picture, album, 5);
      await page.waitForURL((url) => url.hash === '#5');
      await page.keyboard.press('ArrowRight');
      await h.expectPicture(picture, album, 6);
      await page.waitForURL((url) => url.hash === '#6');
      for (const [move, shown] of [['goBack', 5], ['goBack', 3], ['goForward', 5], ['goForward', 6], ['goBack', 5]]) {
        await page[move]();
        await h.expectPicture(picture, album, shown);
        await page.waitForURL((url) => url.hash === `#${shown}`);
      }
      // The frames kept their first pages: no step of the history is theirs.
      assert.equal(await page.evaluate(() => history.length), 4);
      assert.deepEqual(errors, []);
      await context.close();
    });

    test('one tile is marked: the focus ring follows the shown picture', async () => {
      const { context, page, errors } = await s.open(s.fileUrl(album, 'index.htm#2'));
      const { thumbs, picture } = await h.parts(page, album);
      await h.expectPicture(picture, album, 2);
      await thumbs.focus('#pic2');
      await page.keyboard.press('Enter');
      await page.keyboard.press('ArrowRight');
      await h.expectPicture(picture, album, 3);
      await thumbs.waitForFunction(() => document.activeElement.id === 'pic3', null, h.WAITING);
      const marked = await thumbs.$$eval('a.thumb', (links) => links
        .filter((link) => link === document.activeElement || link.hasAttribute('aria-current'))
        .map((link) => link.id));
      assert.deepEqual(marked, ['pic3']);
      assert.deepEqual(errors, []);
      await context.close();
    });
  });
}
