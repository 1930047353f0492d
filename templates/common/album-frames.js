// The web album's entry page: the thumbnails and the picture side by side. Opened from
// disk the two frames cannot reach each other directly, so they talk through this page.
(function () {
  'use strict';

  var thumbs = document.getElementById('thumbs-frame');
  var picture = document.getElementById('picture-frame');
  var shown = -1;

  function tell(frame, message) {
    if (frame.contentWindow) frame.contentWindow.postMessage(message, '*');
  }

  // The picture page reads which picture to show from its own address, as photo.htm#3.
  function showFromAddress() {
    picture.src = 'photo.htm' + location.hash;
  }
  showFromAddress();
  // A number typed into the address, or a link to another picture of the album.
  window.addEventListener('hashchange', showFromAddress);

  window.addEventListener('message', function (event) {
    var data = event.data;
    if (!data || typeof data !== 'object') return;
    if (event.source === picture.contentWindow && data.album === 'shown') {
      shown = data.index;
      tell(thumbs, { album: 'shown', index: shown });
      // The entry page's address names the picture too, so a reload keeps it.
      try {
        history.replaceState(null, '', '#' + shown);
      } catch (e) {
        // Only the reload then starts at the first picture.
      }
    } else if (event.source === picture.contentWindow && data.album === 'thumbs') {
      thumbs.focus();
      tell(thumbs, { album: 'focus' });
    } else if (event.source === thumbs.contentWindow && data.album === 'key') {
      tell(picture, data);
    }
  });

  // The thumbnails may arrive after the picture has said which one it shows.
  thumbs.addEventListener('load', function () {
    if (shown >= 0) tell(thumbs, { album: 'shown', index: shown });
  });

  document.addEventListener('keydown', function (event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    if (['ArrowLeft', 'ArrowRight', 'Home', 'End'].indexOf(event.key) < 0) return;
    event.preventDefault();
    tell(picture, { album: 'key', key: event.key });
  });
})();
