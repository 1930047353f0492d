// The viewer's slideshow: a picture every five seconds, each shown once it has arrived, until
// the visitor does anything else or puts the tab away.
'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const h = require('./browser_harness.js');

const s = h.session();

describe('the slideshow', { concurrency: true }, () => {
  for (const album of s.albums('standard').filter((a) => ['Web-album', 'Single page 5 cols'].includes(a.style))) {
    test(`${album.template}, ${album.style}: P plays, a picture each five seconds; any key stops it`, async () => {
      const { context, page, errors } = await s.open(s.fileUrl(album, `${h.pictureEntry(album)}#1`));
      const { picture } = await h.parts(page, album);
      await h.expectPicture(picture, album, 1);
      const pressed = () => picture.$eval('#slideshow', (b) => b.getAttribute('aria-pressed'));
      await picture.focus('#prev');
      // Timed from before the key: the round trips after it would shorten what is measured.
      const started = Date.now();
      await page.keyboard.press('p');
      assert.equal(await pressed(), 'true');
      await picture.waitForFunction(() => document.getElementById('position').textContent.startsWith('3 '),
        null, h.WAITING);
      assert.ok(Date.now() - started >= 4800, `the next picture came after ${Date.now() - started} ms`);
      await page.keyboard.press('ArrowLeft');
      await h.expectPicture(picture, album, 1);
      assert.equal(await pressed(), 'false');
      // A tab put away stops it too.
      await picture.click('#slideshow');
      assert.equal(await pressed(), 'true');
      await picture.evaluate(() => {
        Object.defineProperty(document, 'hidden', { value: true, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      assert.equal(await pressed(), 'false');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});
