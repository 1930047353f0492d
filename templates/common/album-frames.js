// The web album's entry page: the thumbnails and the picture side by side. Opened from
// disk the two frames cannot reach each other directly, so they talk through this page.
// Its address names the picture, and each picture seen is a step of its history, so Back and
// Forward walk them; the frames are never navigated again, as that would add steps of theirs.
(function () {
  'use strict';

  var thumbs = document.getElementById('thumbs-frame');
  var picture = document.getElementById('picture-frame');
  var shown = -1;
  var pictureReady = false;

  // The thumbnails wait until the picture has been shown, so that it has the line to itself;
  // replaced, their page adds no step to the history.
  var thumbsPage = thumbs.getAttribute('src');
  var thumbsShown = false;
  thumbs.contentWindow.location.replace('about:blank');
  function showThumbs() {
    if (thumbsShown) return;
    thumbsShown = true;
    thumbs.contentWindow.location.replace(thumbsPage);
  }
  setTimeout(showThumbs, 4000);

  function tell(frame, message) {
    if (frame.contentWindow) frame.contentWindow.postMessage(message, '*');
  }

  // The picture page reads which picture to show from its own address, as photo.htm#3. The
  // frame asks for the first picture's page as the parser meets it, before this script has
  // come; an address naming another picture asks again, which replaces that page unseen.
  var asked = /^#(?:pic)?(\d{1,9})$/.exec(location.hash);
  if (asked && Number(asked[1]) > 0) picture.src = picture.getAttribute('src') + location.hash;

  // Back, Forward, a number typed into the address, a link to another picture of the album.
  function showFromAddress() {
    tell(picture, { album: 'show', hash: location.hash });
  }
  window.addEventListener('hashchange', showFromAddress);
  window.addEventListener('popstate', showFromAddress);

  function remember(index) {
    var hash = '#' + index;
    if (location.hash === hash) return;
    try {
      // The first picture takes the place of the address that opened the album.
      if (shown < 0) history.replaceState(null, '', hash);
      else history.pushState(null, '', hash);
    } catch (e) {
      // Only the reload then starts at the first picture.
    }
  }

  window.addEventListener('message', function (event) {
    var data = event.data;
    if (!data || typeof data !== 'object') return;
    if (event.source === picture.contentWindow && data.album === 'shown') {
      remember(data.index);
      shown = data.index;
      tell(thumbs, { album: 'shown', index: shown });
    } else if (event.source === picture.contentWindow && data.album === 'picture-ready') {
      pictureReady = true;
      showThumbs();
    } else if (event.source === picture.contentWindow && data.album === 'thumbs') {
      thumbs.focus();
      tell(thumbs, { album: 'focus' });
    } else if (event.source === thumbs.contentWindow && data.album === 'key') {
      tell(picture, data);
    } else if (event.source === thumbs.contentWindow && data.album === 'pick') {
      tell(picture, { album: 'show', index: data.index });
    }
  });

  // The thumbnails may arrive after the picture has said which one it shows.
  thumbs.addEventListener('load', function () {
    if (shown >= 0) tell(thumbs, { album: 'shown', index: shown });
    if (pictureReady) tell(thumbs, { album: 'picture-ready' });
  });

  document.addEventListener('keydown', function (event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    if (['ArrowLeft', 'ArrowRight', 'Home', 'End'].indexOf(event.key) < 0) return;
    event.preventDefault();
    tell(picture, { album: 'key', key: event.key });
  });
})();
