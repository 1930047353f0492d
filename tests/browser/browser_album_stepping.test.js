// Stepping through the pictures of every template set in every style: keys, buttons, the
// address that names the picture, and the way back to its thumbnail.
'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const h = require('./browser_harness.js');

const s = h.session();

for (const album of s.albums('standard')) {
  describe(`${album.template}, ${album.style}`, () => {
    test('keys and buttons step through every picture and stop at the ends', async () => {
      const { context, page, errors } = await s.open(s.fileUrl(album, h.pictureEntry(album)));
      const { picture } = await h.parts(page, album);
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
      const { context, page, errors } = await s.open(s.fileUrl(album, `${entry}#4`));
      let { picture } = await h.parts(page, album);
      await h.expectPicture(picture, album, 4);
      await page.keyboard.press('ArrowRight');
      await h.expectPicture(picture, album, 5);
      await page.waitForURL((url) => url.hash === '#5');
      await page.reload();
      ({ picture } = await h.parts(page, album));
      await h.expectPicture(picture, album, 5);
      // Another number typed into the address.
      await page.evaluate(() => { location.hash = '#7'; });
      await h.expectPicture(picture, album, 7);
      // Links whose number is past the end, or that name no picture.
      for (const [hash, shown] of [['#99999', album.names.length - 1], ['#a%20picture', 0]]) {
        await page.goto(s.fileUrl(album, entry + hash));
        await page.reload();
        ({ picture } = await h.parts(page, album));
        await h.expectPicture(picture, album, shown);
        await page.waitForURL((url) => url.hash === `#${shown}`);
      }
      assert.deepEqual(errors, []);
      await context.close();
    });

    test('Escape leads back to the thumbnail of the picture', async () => {
      const { context, page, errors } = await s.open(s.fileUrl(album, h.pictureEntry(album) + '#3'));
      const { picture } = await h.parts(page, album);
      await h.expectPicture(picture, album, 3);
      await picture.click('#next');
      await h.expectPicture(picture, album, 4);
      await page.keyboard.press('Escape');
      const { thumbs } = h.isWeb(album) ? h.frames(page) : { thumbs: page };
      await thumbs.waitForFunction(() => document.activeElement && document.activeElement.id === 'pic4', null, h.WAITING);
      if (!h.isWeb(album)) assert.match(page.url(), /index\.htm#pic4$/);
      assert.deepEqual(errors, []);
      await context.close();
    });

  });
}
