// The picture page's tools beside the picture: what the facts file says of it, a download
// link, a slideshow, full screen and zoom, and a placeholder for a picture that is missing.
(function () {
  'use strict';

  var SLIDE_MS = 5000;
  var ICONS = {
    play: '<path d="M8 5v14l11-7z" fill="currentColor"/>',
    pause: '<path d="M7 5h3.5v14H7zm6.5 0H17v14h-3.5z" fill="currentColor"/>',
    fullscreen: '<path d="M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5" fill="none" stroke="currentColor" ' +
      'stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>',
    download: '<path d="M12 4v11m-5-5l5 5 5-5M5 20h14" fill="none" stroke="currentColor" stroke-width="2" ' +
      'stroke-linecap="round" stroke-linejoin="round"/>'
  };

  function icon(name) {
    return '<svg viewBox="0 0 24 24" aria-hidden="true">' + ICONS[name] + '</svg>';
  }

  function button(tag, label, name) {
    var element = document.createElement(tag);
    element.className = 'tool';
    if (tag === 'button') element.type = 'button';
    element.setAttribute('aria-label', label);
    element.title = label;
    element.innerHTML = icon(name);
    return element;
  }

  // "2024-09-14T16:03:11" as the visitor's language writes a date and time.
  function formatTaken(taken) {
    var m = /^(\d{4})-(\d{2})-(\d{2})(?:T(\d{2}):(\d{2}))?/.exec(taken || '');
    if (!m) return '';
    var date = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), Number(m[4] || 0), Number(m[5] || 0));
    var options = { year: 'numeric', month: 'long', day: 'numeric' };
    if (m[4]) {
      options.hour = 'numeric';
      options.minute = '2-digit';
    }
    return date.toLocaleString(undefined, options);
  }

  window.AlbumViewerTools = function (page) {
    var stage = page.stage;
    var picture = page.picture;
    var bar = document.createElement('div');
    bar.className = 'tools';
    var play = button('button', 'Slideshow (Space or P)', 'play');
    play.id = 'slideshow';
    play.setAttribute('aria-pressed', 'false');
    var full = button('button', 'Full screen (F)', 'fullscreen');
    full.id = 'fullscreen';
    var download = button('a', 'Download the picture', 'download');
    download.id = 'download';
    bar.appendChild(play);
    if (document.fullscreenEnabled) bar.appendChild(full);
    bar.appendChild(download);
    if (page.after) page.after.parentNode.insertBefore(bar, page.after.nextSibling);

    var facts = document.createElement('p');
    facts.className = 'facts';
    facts.id = 'facts';
    if (page.caption) page.caption.parentNode.insertBefore(facts, page.caption.nextSibling);
    var missing = document.createElement('p');
    missing.className = 'missing';
    missing.hidden = true;
    stage.appendChild(missing);

    var playing = false;
    var timer = 0;
    var slide = function () { return false; };

    function setPlaying(on) {
      playing = on;
      play.setAttribute('aria-pressed', on ? 'true' : 'false');
      play.innerHTML = icon(on ? 'pause' : 'play');
      clearTimeout(timer);
      if (on) timer = setTimeout(advance, SLIDE_MS);
    }

    function advance() {
      if (playing && !slide()) setPlaying(false);
    }

    play.addEventListener('click', function () { setPlaying(!playing); });
    full.addEventListener('click', toggleFullscreen);
    // Any other input ends the slideshow, and so does a tab put away.
    document.addEventListener('pointerdown', function (event) {
      if (!play.contains(event.target)) setPlaying(false);
    }, true);
    document.addEventListener('wheel', function () { setPlaying(false); }, { passive: true, capture: true });
    document.addEventListener('visibilitychange', function () {
      if (document.hidden) setPlaying(false);
    });

    function toggleFullscreen() {
      if (!document.fullscreenEnabled) return;
      if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
      else document.documentElement.requestFullscreen().catch(function () {});
    }

    // Zoom inside the stage, up to the picture's own pixels: the wheel, a pinch or a double
    // tap; a drag pans; Escape or another double tap leaves.
    var zoom = { scale: 1, x: 0, y: 0 };
    function maxScale() {
      var drawn = picture.getBoundingClientRect().width / zoom.scale;
      return drawn > 0 ? Math.max(1, picture.naturalWidth / drawn) : 1;
    }
    function applyZoom() {
      var box = picture.getBoundingClientRect();
      var w = box.width / zoom.scale;
      var h = box.height / zoom.scale;
      zoom.x = Math.max(-(zoom.scale - 1) * w / 2, Math.min((zoom.scale - 1) * w / 2, zoom.x));
      zoom.y = Math.max(-(zoom.scale - 1) * h / 2, Math.min((zoom.scale - 1) * h / 2, zoom.y));
      var on = zoom.scale > 1.001;
      stage.classList.toggle('zoomed', on);
      picture.style.transform = on ? 'translate(' + zoom.x + 'px, ' + zoom.y + 'px) scale(' + zoom.scale + ')' : '';
    }
    // Zooms to a scale, keeping the point under (clientX, clientY) where it is.
    function zoomTo(scale, clientX, clientY) {
      scale = Math.max(1, Math.min(maxScale(), scale));
      var box = picture.getBoundingClientRect();
      var qx = clientX - (box.left + box.width / 2 - zoom.x);
      var qy = clientY - (box.top + box.height / 2 - zoom.y);
      zoom.x = qx - scale * (qx - zoom.x) / zoom.scale;
      zoom.y = qy - scale * (qy - zoom.y) / zoom.scale;
      zoom.scale = scale;
      if (scale === 1) zoom.x = zoom.y = 0;
      applyZoom();
    }
    function leaveZoom() {
      if (zoom.scale === 1) return false;
      zoom = { scale: 1, x: 0, y: 0 };
      applyZoom();
      return true;
    }
    function toggleZoom(clientX, clientY) {
      if (!leaveZoom()) zoomTo(maxScale(), clientX, clientY);
    }
    stage.addEventListener('wheel', function (event) {
      if (picture.hidden || !picture.naturalWidth) return;
      event.preventDefault();
      zoomTo(zoom.scale * Math.pow(1.0015, -event.deltaY), event.clientX, event.clientY);
    }, { passive: false });
    stage.addEventListener('dblclick', function (event) {
      if (event.target === picture) toggleZoom(event.clientX, event.clientY);
    });
    var drag = null;
    stage.addEventListener('pointerdown', function (event) {
      if (zoom.scale === 1 || event.pointerType === 'touch') return;
      drag = { x: event.clientX - zoom.x, y: event.clientY - zoom.y };
      stage.setPointerCapture(event.pointerId);
    });
    stage.addEventListener('pointermove', function (event) {
      if (!drag) return;
      zoom.x = event.clientX - drag.x;
      zoom.y = event.clientY - drag.y;
      applyZoom();
    });
    stage.addEventListener('pointerup', function () { drag = null; });
    // Touch: two fingers pinch, one pans a zoomed picture; a double tap arrives as a double click.
    var touch = null;
    function spread(touches) {
      return Math.hypot(touches[0].clientX - touches[1].clientX, touches[0].clientY - touches[1].clientY);
    }
    stage.addEventListener('touchstart', function (event) {
      var t = event.touches;
      if (t.length === 2) {
        touch = { pinch: spread(t), scale: zoom.scale };
      } else if (t.length === 1) {
        touch = { x: t[0].clientX - zoom.x, y: t[0].clientY - zoom.y };
      }
    }, { passive: true });
    stage.addEventListener('touchmove', function (event) {
      var t = event.touches;
      if (!touch) return;
      if (t.length === 2 && touch.pinch) {
        event.preventDefault();
        zoomTo(touch.scale * spread(t) / touch.pinch, (t[0].clientX + t[1].clientX) / 2, (t[0].clientY + t[1].clientY) / 2);
      } else if (t.length === 1 && touch.x !== undefined && zoom.scale > 1) {
        event.preventDefault();
        zoom.x = t[0].clientX - touch.x;
        zoom.y = t[0].clientY - touch.y;
        applyZoom();
      }
    }, { passive: false });
    stage.addEventListener('touchend', function () { touch = null; });
    window.addEventListener('resize', leaveZoom);

    return {
      // The texts under the name and the largest copy to download, for the picture shown.
      describe: function (pictureFacts, largest, label) {
        var when = formatTaken(pictureFacts.taken);
        facts.textContent = '';
        if (pictureFacts.caption) {
          var text = document.createElement('span');
          text.className = 'text';
          text.textContent = pictureFacts.caption;
          facts.appendChild(text);
        }
        var detail = [when, pictureFacts.camera].filter(Boolean).join(' \u00b7 ');
        if (detail) {
          var more = document.createElement('span');
          more.className = 'detail';
          more.textContent = detail;
          facts.appendChild(more);
        }
        facts.hidden = !facts.firstChild;
        download.href = largest;
        download.setAttribute('download', decodeURIComponent(largest).replace(/^(org|large)_/, ''));
        download.setAttribute('aria-label', 'Download ' + label);
        leaveZoom();
      },
      // A picture that could not be loaded shows its name in its place.
      missing: function (label) {
        missing.hidden = !label;
        missing.textContent = label ? label + ': this picture is missing from the album' : '';
      },
      // The slideshow's next step counts from the moment a picture is shown.
      pictureShown: function () {
        if (playing) setPlaying(true);
      },
      onSlide: function (step) { slide = step; },
      playing: function () { return playing; },
      pause: function () { setPlaying(false); },
      toggleSlideshow: function () { setPlaying(!playing); },
      toggleFullscreen: toggleFullscreen,
      zoomed: function () { return zoom.scale > 1; },
      leave: leaveZoom,
      none: function () { bar.hidden = true; }
    };
  };
})();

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
  picture.setAttribute('fetchpriority', 'high');
  var prev = document.getElementById('prev');
  var next = document.getElementById('next');
  var back = document.getElementById('back');
  var position = document.getElementById('position');
  var caption = document.getElementById('caption');
  var albumTitle = document.title;
  // Its landmarks say what they hold, as the thumbnails' beside them do, and a heading of
  // the page that stands outside them goes into the stage.
  stage.setAttribute('aria-label', 'Picture');
  var foot = caption && caption.closest('footer');
  if (foot) foot.setAttribute('aria-label', 'About the picture');
  var heading = document.querySelector('body > h1');
  if (heading) stage.insertBefore(heading, stage.firstChild);
  var tools = window.AlbumViewerTools({ stage: stage, picture: picture, caption: caption, after: position || caption });

  // Never drawn larger than its own pixels: a copy enlarged looks soft and blocky.
  var MAX_ENLARGEMENT = 1;
  // A copy this close to the screen's pixels looks as sharp as a larger one.
  var SHARP_ENOUGH = 0.9;
  var current = -1;
  var wanted = '';
  var natural = null;
  var loaded = {};
  var firstShown = false;

  function clamp(i) {
    return Math.max(0, Math.min(P.count - 1, i));
  }

  function say(element, text) {
    if (element) element.textContent = text;
  }

  // Keeps the address on the picture without adding a history entry per step (in the web
  // album the entry page keeps the history).
  function remember(i) {
    var hash = '#' + i;
    if (location.hash === hash) return;
    try {
      history.replaceState(null, '', hash);
    } catch (e) {
      location.replace(hash);
    }
  }

  // The room the picture has: the stage less a set's mount and, on a wide screen, the step
  // buttons beside it.
  function room() {
    var box = stage.getBoundingClientRect();
    var edge = 6 + (parseFloat(getComputedStyle(picture).getPropertyValue('--photo-mount')) || 0);
    var side = box.width > 720 ? Math.max(84, edge) : edge;
    return { width: box.width - 2 * side, height: box.height - 2 * edge };
  }

  // A large copy, made for sharp screens, is drawn no larger than keeps it sharp on this one.
  function scaleFor(size, large) {
    var r = room();
    var most = large ? Math.min(MAX_ENLARGEMENT, 1 / ((window.devicePixelRatio || 1) * SHARP_ENOUGH)) : MAX_ENLARGEMENT;
    return Math.min(r.width / size[0], r.height / size[1], most);
  }

  // The copies of a picture, smallest first, with their sizes when the facts give them.
  function copies(i) {
    var facts = P.facts(i);
    var list = [{ url: P.url(i), size: facts.display }];
    if (facts.large) list.push({ url: P.copyUrl(i, 'large'), size: facts.large, large: true });
    return list;
  }

  // The smallest copy that is sharp on this screen at the size the largest would be drawn.
  function copyFor(i) {
    var list = copies(i);
    var largest = list[list.length - 1];
    if (!largest.size) return list[0];
    var drawn = scaleFor(largest.size, largest.large) * largest.size[0] * (window.devicePixelRatio || 1);
    for (var k = 0; k < list.length; ++k) {
      if (list[k].size && list[k].size[0] >= SHARP_ENOUGH * drawn) return list[k];
    }
    return largest;
  }

  function fit() {
    if (!natural) return;
    var scale = scaleFor([natural.width, natural.height], natural.large);
    if (!(scale > 0)) return;
    picture.style.width = Math.round(natural.width * scale) + 'px';
    picture.style.height = Math.round(natural.height * scale) + 'px';
  }

  // Calls back once picture i's copy for this screen has arrived (or failed). The picture
  // about to be shown comes before any other file; those fetched ahead wait until it has come.
  function fetchCopy(i, callback) {
    var url = copyFor(i).url;
    var image = loaded[url];
    if (!image) {
      image = loaded[url] = new Image();
      image.decoding = 'async';
      image.setAttribute('fetchpriority', callback ? 'high' : 'low');
      image.src = url;
    }
    if (image.complete) {
      if (callback) callback(image);
      return;
    }
    if (callback) {
      image.addEventListener('load', function () { callback(image); }, { once: true });
      image.addEventListener('error', function () { callback(image); }, { once: true });
    }
  }

  function preload(i) {
    if (i >= 0 && i < P.count) fetchCopy(i, null);
  }

  // The new picture replaces the old one once it has arrived, so a step never shows a gap.
  function load(i) {
    var copy = copyFor(i);
    var url = copy.url;
    wanted = url;
    stage.classList.add('loading');
    fetchCopy(i, function (image) {
      if (wanted !== url) return;
      stage.classList.remove('loading');
      stage.classList.add('ready');
      natural = image.naturalWidth
        ? { width: image.naturalWidth, height: image.naturalHeight, large: !!copy.large } : null;
      tools.missing(natural ? '' : P.label(i));
      picture.hidden = !natural;
      if (!natural) picture.removeAttribute('style');
      picture.src = url;
      picture.alt = P.label(i);
      fit();
      if (!firstShown) {
        firstShown = true;
        if (framed) window.parent.postMessage({ album: 'picture-ready' }, '*');
      }
      tools.pictureShown(i, !!natural);
      // The neighbours only now: even at low priority they would share the line with it.
      preload(i + 1);
      preload(i - 1);
    });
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
    tools.describe(P.facts(i), copies(i).pop().url, P.label(i));
    document.title = P.label(i) + ' \u00b7 ' + albumTitle;
    if (prev) prev.disabled = i === 0;
    if (next) next.disabled = i === P.count - 1;
    if (focused === prev || focused === next) keepFocusUsable(focused);
    if (back) back.href = 'index.htm#pic' + i;
    remember(i);
    if (framed) window.parent.postMessage({ album: 'shown', index: i }, '*');
  }

  // A step the visitor asked for ends a slideshow.
  function go(i) {
    tools.pause();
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
    Escape: function () {
      if (!tools.leave()) toThumbnails();
    },
    ' ': function () { tools.toggleSlideshow(); },
    p: function () { tools.toggleSlideshow(); },
    f: function () { tools.toggleFullscreen(); }
  };

  function onKey(key) {
    var action = keys[key.length === 1 ? key.toLowerCase() : key];
    if (!action) return false;
    if (key !== ' ' && key.toLowerCase() !== 'p') tools.pause();
    action();
    return true;
  }

  tools.onSlide(function () {
    // The next picture is shown only once it has arrived; the last one ends the show.
    if (current >= P.count - 1) return false;
    var i = current + 1;
    fetchCopy(i, function () { if (tools.playing() && current === i - 1) show(i); });
    return true;
  });

  if (P.count === 0) {
    var empty = document.getElementById('empty');
    if (empty) empty.hidden = false;
    picture.hidden = true;
    say(position, '');
    if (prev) prev.disabled = true;
    if (next) next.disabled = true;
    tools.none();
    if (framed) window.parent.postMessage({ album: 'picture-ready' }, '*');
  } else {
    show(Math.max(0, P.fromHash(location.hash)));
    // The facts may bring a sharper copy for this screen, and the picture's texts.
    P.whenFacts(function () {
      var shownNow = current;
      current = -1;
      show(shownNow);
    });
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
    // Space and Enter on a button press it.
    if ((event.key === ' ' || event.key === 'Enter') && event.target.closest &&
      event.target.closest('button, a')) return;
    if (onKey(event.key)) event.preventDefault();
  });
  // Keys pressed beside the picture, in the web album's other frames, and the picture its
  // thumbnails or its history ask for.
  window.addEventListener('message', function (event) {
    var data = event.data;
    if (!framed || event.source !== window.parent || !data) return;
    if (data.album === 'key') {
      onKey(data.key);
    } else if (data.album === 'show' && P.count) {
      var i = data.hash !== undefined ? P.fromHash(data.hash) : data.index;
      if (i >= 0) go(i);
    }
  });

  // A horizontal swipe steps; a vertical one is left to the page.
  var touchStart = null;
  stage.addEventListener('touchstart', function (event) {
    var t = event.touches[0];
    touchStart = event.touches.length === 1 && !tools.zoomed() ? { x: t.clientX, y: t.clientY } : null;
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
