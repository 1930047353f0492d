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
      // The page times the key and the change itself: measured from here, the time a busy machine
      // takes to report the key press shortens the interval.
      await picture.evaluate(() => {
        const position = document.getElementById('position');
        window.slideshowTimes = {};
        addEventListener('keydown', (e) => { window.slideshowTimes.key = e.timeStamp; }, { capture: true, once: true });
        new MutationObserver(() => {
          if (position.textContent.startsWith('3 ')) window.slideshowTimes.next ??= performance.now();
        }).observe(position, { childList: true, characterData: true, subtree: true });
      });
      await picture.focus('#prev');
      await page.keyboard.press('p');
      assert.equal(await pressed(), 'true');
      await picture.waitForFunction(() => document.getElementById('position').textContent.startsWith('3 '),
        null, h.WAITING);
      const { key, next } = await picture.evaluate(() => window.slideshowTimes);
      assert.ok(next - key >= 4800, `the next picture came after ${Math.round(next - key)} ms`);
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
