// The album's look. Only scripts, GIFs and JPEGs are copied into an album, so the style
// rules travel in this script; it runs in the head, before the body is drawn, so nothing
// shows unstyled. A set's album-theme.js adds its colours and touches with albumStyle().
(function () {
  'use strict';

  window.albumStyle = function (css) {
    var style = document.createElement('style');
    style.textContent = css;
    document.head.appendChild(style);
  };

  // The thumbnail page is also the web album's side frame, and dresses for it.
  if (window.parent !== window) document.documentElement.classList.add('framed');

  // Each tile loads one file, chosen once the album's facts say which fits it (album-thumbs.js):
  // the thumbnails the page names are held back as the parser makes them, before any is fetched.
  if (window.MutationObserver) {
    var holdBack = new MutationObserver(function (changes) {
      changes.forEach(function (change) {
        Array.prototype.forEach.call(change.addedNodes, function (node) {
          if (node.nodeName !== 'IMG' || !node.parentNode || !node.parentNode.classList ||
            !node.parentNode.classList.contains('thumb') || !node.hasAttribute('src')) return;
          node.setAttribute('data-thumb', node.getAttribute('src'));
          node.removeAttribute('src');
        });
      });
    });
    holdBack.observe(document.documentElement, { childList: true, subtree: true });
    document.addEventListener('DOMContentLoaded', function () { holdBack.disconnect(); });
  }

  window.albumStyle(`
:root {
  --page-width: 1240px;
  --gap: 18px;
  --tile-min: 140px;
  --tile-ratio: 4 / 3;
  --radius: 10px;
  --body-font: system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", "Liberation Sans", Arial, sans-serif;
  --title-font: var(--body-font);
}
*, *::before, *::after { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body {
  margin: 0;
  background: var(--bg);
  color: var(--text);
  font: 16px/1.5 var(--body-font);
}
a { color: var(--accent); }
:focus-visible { outline: 3px solid var(--focus); outline-offset: 3px; }
[hidden] { display: none !important; }
svg { width: 1.5em; height: 1.5em; flex: none; }
.visually-hidden {
  position: absolute; width: 1px; height: 1px; overflow: hidden;
  clip: rect(0 0 0 0); white-space: nowrap;
}
.info { margin: 0; color: var(--muted); white-space: pre-line; max-width: 70ch; }
.info:empty { display: none; }
.empty { margin: 4rem auto; color: var(--muted); text-align: center; font-size: 1.1rem; }

/* Thumbnail pages. The table of cells is laid out as a grid: as many columns as the style
   asks for on a wide screen, fewer as the window narrows. */
.album-head, .album-grid, .album-foot {
  max-width: var(--page-width); margin: 0 auto; padding-left: 24px; padding-right: 24px;
}
.album-head { padding-top: clamp(24px, 5vw, 56px); padding-bottom: 8px; }
.album-head h1 {
  margin: 0 0 0.35em;
  font: 600 clamp(1.7rem, 1.2rem + 2.2vw, 2.8rem)/1.15 var(--title-font);
  letter-spacing: -0.01em;
  overflow-wrap: anywhere;
}
.album-head .count { margin: 0.6em 0 0; color: var(--muted); font-size: 0.9rem; }
.album-grid {
  --cols: 4;
  display: grid;
  gap: var(--gap);
  grid-template-columns: repeat(auto-fill,
    minmax(max(var(--tile-min), (100% - (var(--cols) - 1) * var(--gap)) / var(--cols)), 1fr));
  padding-top: 20px; padding-bottom: 32px;
}
.album-grid table, .album-grid tbody, .album-grid tr { display: contents; }
.album-grid td { display: block; padding: 0; min-width: 0; }
.album-grid td:empty, .album-grid td[colspan] { display: none; }
.album-grid .empty { grid-column: 1 / -1; }
.thumb {
  display: block; position: relative; overflow: hidden;
  border-radius: var(--radius);
  color: inherit; text-decoration: none;
  background: var(--surface);
  /* Scrolled to, a thumbnail keeps its ring and a little of its neighbours in view. */
  scroll-margin: 12px;
}
.thumb img {
  display: block; width: 100%; height: auto; aspect-ratio: var(--tile-ratio);
  object-fit: cover;
  background: var(--placeholder);
  transition: transform 0.35s ease, opacity 0.2s ease;
}
.thumb:hover img { transform: scale(1.035); }
.thumb .name {
  display: block; overflow: hidden; white-space: nowrap; text-overflow: ellipsis;
  font-size: 0.9rem;
}
.thumb[aria-current="true"] { box-shadow: 0 0 0 3px var(--accent); }
/* A tile waits for its file; its text alternative is not drawn meanwhile. */
.thumb img:not([src]) { color: transparent; }
.album-foot { padding-top: 8px; padding-bottom: 32px; color: var(--muted); font-size: 0.85rem; }

/* Picture pages: the picture fills what the bars leave, never more than it can show well. */
body.viewer {
  height: 100vh; height: 100dvh;
  display: flex; flex-direction: column; overflow: hidden;
  background: var(--stage-bg);
}
.bar {
  display: flex; flex-wrap: wrap; align-items: center; gap: 4px 12px;
  padding: 10px clamp(10px, 2vw, 20px);
  min-height: 60px;
}
.bar h1 {
  flex: 1; min-width: 0; margin: 0;
  font: 600 1.1rem/1.3 var(--title-font);
  white-space: nowrap; overflow: hidden; text-overflow: ellipsis;
}
/* The album's own text belongs to the page, so it sits once under the title, not with each picture. */
.bar .info { flex: 1 1 100%; max-height: 4.6em; overflow: auto; font-size: 0.9rem; }
.position { margin-left: auto; color: var(--muted); font-variant-numeric: tabular-nums; white-space: nowrap; }
.button {
  display: inline-flex; align-items: center; gap: 0.45em;
  padding: 0.5em 0.95em; border-radius: 999px;
  background: var(--control-bg); color: var(--control-text);
  font: inherit; font-size: 0.95rem; text-decoration: none; white-space: nowrap;
  border: 1px solid var(--control-edge);
}
.button svg { width: 1.1em; height: 1.1em; }
.stage {
  flex: 1; min-height: 0; position: relative;
  display: flex; align-items: center; justify-content: center;
  /* Pinches zoom the picture, not the page. */
  touch-action: pan-y;
}
.stage.zoomed { overflow: hidden; cursor: grab; touch-action: none; }
.stage.zoomed img { transition: none; }
.stage img {
  display: block; max-width: 100%; max-height: 100%;
  border-radius: var(--photo-radius);
  box-shadow: var(--photo-shadow);
  transition: opacity 0.2s ease;
}
.stage:not(.ready) img { visibility: hidden; }
.stage.loading img { opacity: 0.55; }
.step {
  position: absolute; top: 50%; transform: translateY(-50%);
  width: 52px; height: 52px; border-radius: 50%;
  display: grid; place-items: center;
  border: 1px solid var(--control-edge);
  background: var(--control-bg); color: var(--control-text);
  cursor: pointer; padding: 0;
  box-shadow: 0 2px 10px rgba(0, 0, 0, 0.18);
}
.step svg { width: 28px; height: 28px; }
.step.prev { left: clamp(6px, 2vw, 20px); }
.step.next { right: clamp(6px, 2vw, 20px); }
.step:disabled { opacity: 0.3; cursor: default; box-shadow: none; }
.step:not(:disabled):hover { background: var(--control-hover); }
.caption {
  padding: 10px clamp(12px, 3vw, 24px) 16px; text-align: center;
  min-height: 52px;
}
.caption .name { margin: 0; font-weight: 600; overflow-wrap: anywhere; }
.caption.row { display: flex; flex-wrap: wrap; align-items: center; gap: 4px 12px; text-align: left; }
.caption.row .name { flex: 1 1 auto; min-width: 0; }
/* Beside the picture the name, position and tools keep their row; what the picture tells goes beneath. */
.caption.row .facts { order: 1; flex: 1 1 100%; margin: 0; }
.facts { margin: 0.15em 0 0; color: var(--muted); font-size: 0.9rem; overflow-wrap: anywhere; max-height: 4.6em; overflow: auto; }
.facts .text { display: block; color: var(--text); }
.facts .detail { display: block; }
.tools { display: flex; gap: 6px; flex: none; }
.tool {
  display: grid; place-items: center;
  width: 40px; height: 40px; padding: 0; border-radius: 50%;
  border: 1px solid var(--control-edge);
  background: var(--control-bg); color: var(--control-text);
  cursor: pointer;
}
.tool svg { width: 20px; height: 20px; }
.tool:hover { background: var(--control-hover); }
.tool[aria-pressed="true"] { background: var(--accent); color: var(--bg); border-color: var(--accent); }
.missing {
  position: absolute; inset: 0; margin: 0; padding: 24px;
  display: grid; place-items: center; text-align: center;
  color: var(--muted); overflow-wrap: anywhere;
}
@media (max-width: 600px) {
  .button .label { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); }
  .button { padding: 0.55em; }
  .step { width: 44px; height: 44px; }
  .tool { width: 36px; height: 36px; }
  .tools { gap: 4px; }
}

/* The web album: thumbnails beside the picture, or beneath it on a narrow screen. */
body.frames {
  height: 100vh; height: 100dvh; overflow: hidden;
  display: grid; grid-template-columns: minmax(260px, 27%) 1fr;
}
body.frames iframe { display: block; width: 100%; height: 100%; border: 0; }
body.frames .thumbs-frame { border-right: 1px solid var(--line); }
@media (max-width: 700px), (max-aspect-ratio: 4 / 5) {
  body.frames { grid-template-columns: 1fr; grid-template-rows: 62% 38%; }
  body.frames .thumbs-frame { order: 2; border-right: 0; border-top: 1px solid var(--line); }
}
html.framed .album-head { padding: 20px 16px 4px; }
html.framed .album-head h1 { font-size: 1.45rem; }
html.framed .album-grid { --gap: 10px; --tile-min: 96px; padding: 12px 16px 20px; }
html.framed .album-foot { padding: 0 16px 20px; }
/* Beneath the picture the frame is wide and low: a denser strip of smaller tiles. */
@media (min-aspect-ratio: 1 / 1) {
  html.framed .album-head { padding-top: 12px; }
  html.framed .album-head h1 { font-size: 1.2rem; }
  html.framed .album-grid { grid-template-columns: repeat(auto-fill, minmax(84px, 1fr)); }
  html.framed .thumb .name { display: none; }
}
@media (max-width: 600px) {
  .album-head, .album-grid, .album-foot { padding-left: 16px; padding-right: 16px; }
}
`);
})();
