// The picture page: one picture of photos.js at a time, the one named by the address
// (photo.htm#3 is the fourth), so that a reload or a shared link shows the same picture.
(function () {
  'use strict';

  var P = window.AlbumPictures;
  var body = document.body;
  var framed = window.parent !== window;

  // The web album's picture page belongs beside its thumbnails: opened alone, it opens the
  // album at the same picture.
  if (body.hasAttribute('data-frames') && !framed) {
    location.replace('index.htm' + location.hash);
    return;
  }

  var stage = document.getElementById('stage');
  var picture = document.getElementById('picture');
  if (!picture) {
    // A layout file without a picture fragment still gets its picture shown.
    picture = document.createElement('img');
    picture.alt = '';
    stage.appendChild(picture);
  }
  var prev = document.getElementById('prev');
  var next = document.getElementById('next');
  var back = document.getElementById('back');
  var position = document.getElementById('position');
  var caption = document.getElementById('caption');
  var albumTitle = document.title;

  var MAX_ENLARGEMENT = 1.5;
  var current = -1;
  var wanted = '';
  var natural = null;
  var preloaded = {};

  function clamp(i) {
    return Math.max(0, Math.min(P.count - 1, i));
  }

  function say(element, text) {
    if (element) element.textContent = text;
  }

  // Keeps the address on the picture without adding a history entry per step.
  function remember(i) {
    var hash = '#' + i;
    if (location.hash === hash) return;
    try {
      history.replaceState(null, '', hash);
    } catch (e) {
      location.replace(hash);
    }
  }

  // Room is kept round the picture for a set's mount, and on a wide screen for the step
  // buttons beside it.
  function fit() {
    if (!natural) return;
    var box = stage.getBoundingClientRect();
    var edge = 6 + (parseFloat(getComputedStyle(picture).getPropertyValue('--photo-mount')) || 0);
    var side = box.width > 720 ? Math.max(84, edge) : edge;
    var scale = Math.min((box.width - 2 * side) / natural.width,
      (box.height - 2 * edge) / natural.height, MAX_ENLARGEMENT);
    if (!(scale > 0)) return;
    picture.style.width = Math.round(natural.width * scale) + 'px';
    picture.style.height = Math.round(natural.height * scale) + 'px';
  }

  function preload(i) {
    if (i < 0 || i >= P.count || preloaded[i]) return;
    var image = new Image();
    image.decoding = 'async';
    image.src = P.url(i);
    preloaded[i] = image;
  }

  // The new picture replaces the old one once it has arrived, so a step never shows a gap.
  function load(i) {
    var url = P.url(i);
    var label = P.label(i);
    var loader = new Image();
    wanted = url;
    stage.classList.add('loading');
    loader.onload = loader.onerror = function () {
      if (wanted !== url) return;
      stage.classList.remove('loading');
      stage.classList.add('ready');
      natural = loader.naturalWidth ? { width: loader.naturalWidth, height: loader.naturalHeight } : null;
      if (!natural) picture.removeAttribute('style');
      picture.src = url;
      picture.alt = label;
      fit();
    };
    loader.src = url;
  }

  function keepFocusUsable(button) {
    if (button && button.disabled === false) return;
    var other = button === prev ? next : prev;
    if (other && !other.disabled) other.focus();
  }

  function show(i) {
    i = clamp(i);
    if (i === current) return;
    var focused = document.activeElement;
    current = i;
    load(i);
    say(position, (i + 1) + ' / ' + P.count);
    say(caption, P.label(i));
    document.title = P.label(i) + ' \u00b7 ' + albumTitle;
    if (prev) prev.disabled = i === 0;
    if (next) next.disabled = i === P.count - 1;
    if (focused === prev || focused === next) keepFocusUsable(focused);
    if (back) back.href = 'index.htm#pic' + i;
    remember(i);
    if (framed) window.parent.postMessage({ album: 'shown', index: i }, '*');
    preload(i + 1);
    preload(i - 1);
  }

  function go(i) {
    if (i >= 0 && i < P.count) show(i);
  }

  function toThumbnails() {
    if (framed) window.parent.postMessage({ album: 'thumbs' }, '*');
    else if (back) location.href = back.href;
  }

  var keys = {
    ArrowLeft: function () { go(current - 1); },
    ArrowRight: function () { go(current + 1); },
    Home: function () { go(0); },
    End: function () { go(P.count - 1); },
    Escape: toThumbnails
  };

  function onKey(key) {
    if (!keys[key]) return false;
    keys[key]();
    return true;
  }

  if (P.count === 0) {
    var empty = document.getElementById('empty');
    if (empty) empty.hidden = false;
    picture.hidden = true;
    say(position, '');
    if (prev) prev.disabled = true;
    if (next) next.disabled = true;
  } else {
    show(Math.max(0, P.fromHash(location.hash)));
  }

  if (prev) prev.addEventListener('click', function () { go(current - 1); });
  if (next) next.addEventListener('click', function () { go(current + 1); });
  window.addEventListener('resize', fit);
  window.addEventListener('hashchange', function () {
    var i = P.fromHash(location.hash);
    if (i >= 0 && P.count) show(i);
  });
  document.addEventListener('keydown', function (event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    if (onKey(event.key)) event.preventDefault();
  });
  // Keys pressed beside the picture, in the web album's other frames.
  window.addEventListener('message', function (event) {
    var data = event.data;
    if (framed && event.source === window.parent && data && data.album === 'key') onKey(data.key);
  });

  // A horizontal swipe steps; a vertical one is left to the page.
  var touchStart = null;
  stage.addEventListener('touchstart', function (event) {
    var t = event.touches[0];
    touchStart = event.touches.length === 1 ? { x: t.clientX, y: t.clientY } : null;
  }, { passive: true });
  stage.addEventListener('touchend', function (event) {
    if (!touchStart) return;
    var t = event.changedTouches[0];
    var dx = t.clientX - touchStart.x;
    var dy = t.clientY - touchStart.y;
    touchStart = null;
    if (Math.abs(dx) > 40 && Math.abs(dx) > 1.5 * Math.abs(dy)) go(current + (dx < 0 ? 1 : -1));
  });
})();
